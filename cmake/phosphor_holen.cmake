# Fetches the Phosphor 2.1 regular icon font from its npm package into the build folder and
# checks that it is the expected file. -DZIEL=<file> -DARBEIT=<folder> [-DVORLAGE=<local copy>]
set(groesse_erwartet 488636)
if(VORLAGE)
    file(COPY_FILE ${VORLAGE} ${ZIEL}.neu)
else()
    find_program(NPM npm REQUIRED)
    file(REMOVE_RECURSE ${ARBEIT})
    file(MAKE_DIRECTORY ${ARBEIT})
    execute_process(COMMAND ${NPM} pack --silent @phosphor-icons/web@2.1.1
                    WORKING_DIRECTORY ${ARBEIT} RESULT_VARIABLE rc OUTPUT_VARIABLE paket
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "npm pack @phosphor-icons/web@2.1.1 fehlgeschlagen (${rc})")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf ${paket} package/src/regular/Phosphor.ttf
                    WORKING_DIRECTORY ${ARBEIT} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "Phosphor.ttf nicht im Paket ${paket}")
    endif()
    file(COPY_FILE ${ARBEIT}/package/src/regular/Phosphor.ttf ${ZIEL}.neu)
endif()
file(SIZE ${ZIEL}.neu groesse)
if(NOT groesse EQUAL groesse_erwartet)
    file(REMOVE ${ZIEL}.neu)
    message(FATAL_ERROR "Phosphor.ttf hat ${groesse} Bytes, erwartet ${groesse_erwartet}")
endif()
file(RENAME ${ZIEL}.neu ${ZIEL})
