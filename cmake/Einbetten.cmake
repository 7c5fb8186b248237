# velto_einbetten(ziel datei symbol): adds a generated .cpp that holds the file's bytes as
#   extern const unsigned char symbol[]; extern const std::size_t symbol_groesse;
function(velto_einbetten ziel datei symbol)
    set(aus ${CMAKE_BINARY_DIR}/eingebettet/${symbol}.cpp)
    add_custom_command(
        OUTPUT ${aus}
        COMMAND ${CMAKE_COMMAND} -DEINGABE=${datei} -DAUSGABE=${aus} -DSYMBOL=${symbol}
                -P ${CMAKE_SOURCE_DIR}/cmake/einbetten_schreiben.cmake
        DEPENDS ${datei} ${CMAKE_SOURCE_DIR}/cmake/einbetten_schreiben.cmake
        VERBATIM)
    target_sources(${ziel} PRIVATE ${aus})
endfunction()
