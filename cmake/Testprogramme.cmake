# velto_tests(modul [PROGRAMM name] [QUELLEN ...] [DEPS ...] [BRAUCHT ...] [SPERRE port]
#             [ZEITLIMIT s] [OHNE filter]): one GoogleTest program of a module's tests, the same for
# the Linux suite and the Windows build (whose programs run under Wine).
#   PROGRAMM  the program's name, test_<modul> by default
#   QUELLEN   its sources, relative to the calling folder; by default that folder's *.cpp
#   DEPS      what it links besides the module <modul> (linked where it is a library) and GoogleTest
#   BRAUCHT   programs its tests start, built before it
# For ctest (Linux only), its tests are labelled <modul>:
#   SPERRE    the fixed port its tests bind, so ctest runs the users of one port one at a time
#   ZEITLIMIT seconds a test may take
#   OHNE      a GoogleTest filter of tests ctest does not list, because another test of the
#             folder runs them
include(GoogleTest)

function(velto_tests modul)
    cmake_parse_arguments(T "" "PROGRAMM;SPERRE;ZEITLIMIT;OHNE" "QUELLEN;DEPS;BRAUCHT" ${ARGN})
    if(NOT T_PROGRAMM)
        set(T_PROGRAMM test_${modul})
    endif()
    if(NOT T_QUELLEN)
        file(GLOB T_QUELLEN CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
        if(NOT T_QUELLEN)
            return()
        endif()
    endif()
    add_executable(${T_PROGRAMM} ${T_QUELLEN})
    if(TARGET ${modul})
        target_link_libraries(${T_PROGRAMM} PRIVATE ${modul})
    endif()
    target_link_libraries(${T_PROGRAMM} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main
                                                GTest::gmock)
    target_include_directories(${T_PROGRAMM} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${T_PROGRAMM} PRIVATE VELTOVPN_BUILD="${CMAKE_BINARY_DIR}"
                                                     VELTOVPN_QUELLEN="${CMAKE_SOURCE_DIR}")
    if(T_BRAUCHT)
        add_dependencies(${T_PROGRAMM} ${T_BRAUCHT})
    endif()
    if(WIN32)
        target_link_options(${T_PROGRAMM} PRIVATE -static)
    endif()
    if(CMAKE_CROSSCOMPILING)
        return() # run under Wine by tests/windows/module_unter_wine.sh, not by ctest
    endif()

    set(eigenschaften LABELS ${modul})
    if(T_SPERRE)
        list(APPEND eigenschaften RESOURCE_LOCK ${T_SPERRE})
    endif()
    if(T_ZEITLIMIT)
        list(APPEND eigenschaften TIMEOUT ${T_ZEITLIMIT})
    endif()
    set(filter)
    if(T_OHNE)
        set(filter TEST_FILTER "-${T_OHNE}")
    endif()
    gtest_discover_tests(${T_PROGRAMM} DISCOVERY_TIMEOUT 30 ${filter} PROPERTIES ${eigenschaften})
endfunction()
