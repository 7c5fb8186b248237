# The public half of the world's update key is kept in update_schluessel.txt, which the scripts'
# builds against the world (scripts/gemeinsam.sh) read as well: here into welt_update_schluessel.
set(welt_schluessel_datei ${CMAKE_SOURCE_DIR}/tests/welt/update_schluessel.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${welt_schluessel_datei})
file(STRINGS ${welt_schluessel_datei} welt_update_schluessel LIMIT_COUNT 1)
