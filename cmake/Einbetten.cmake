# velto_einbetten(ziel datei symbol): adds a generated .cpp that holds the file's bytes as
#   extern const unsigned char symbol[]; extern const std::size_t symbol_groesse;
# A small host tool writes it; a cross build (which cannot run the tool) falls back to the
# CMake script.
if(NOT CMAKE_CROSSCOMPILING)
    add_executable(velto_einbetten_werkzeug ${CMAKE_CURRENT_LIST_DIR}/einbetten.cpp)
endif()

function(velto_einbetten ziel datei symbol)
    set(aus ${CMAKE_BINARY_DIR}/eingebettet/${symbol}.cpp)
    if(TARGET velto_einbetten_werkzeug)
        add_custom_command(
            OUTPUT ${aus}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/eingebettet
            COMMAND velto_einbetten_werkzeug ${datei} ${aus} ${symbol}
            DEPENDS ${datei} velto_einbetten_werkzeug
            VERBATIM)
    else()
        add_custom_command(
            OUTPUT ${aus}
            COMMAND ${CMAKE_COMMAND} -DEINGABE=${datei} -DAUSGABE=${aus} -DSYMBOL=${symbol}
                    -P ${CMAKE_SOURCE_DIR}/cmake/einbetten_schreiben.cmake
            DEPENDS ${datei} ${CMAKE_SOURCE_DIR}/cmake/einbetten_schreiben.cmake
            VERBATIM)
    endif()
    target_sources(${ziel} PRIVATE ${aus})
endfunction()
