# The Windows build's libraries: static libsodium, libcurl (Schannel) and GLFW from
# scripts/windows-bibliotheken, Dear ImGui compiled here from the sources it left beside them.
set(VELTOVPN_NLOHMANN_INCLUDE "" CACHE PATH "Ordner, der nur nlohmann/ enthält")
set(VELTOVPN_STB_INCLUDE "" CACHE PATH "Ordner, der nur stb/ enthält")
set(VELTOVPN_WIN_BIBLIOTHEKEN "" CACHE PATH "Ausgabe von scripts/windows-bibliotheken")

set(bib ${VELTOVPN_WIN_BIBLIOTHEKEN})
foreach(datei lib/libsodium.a lib/libcurl.a lib/libglfw3.a lib/libgtest.a lib/libhttplib.a
        imgui/imgui.cpp)
    if(NOT EXISTS ${bib}/${datei})
        message(FATAL_ERROR "${bib}/${datei} fehlt: VELTOVPN_WIN_BIBLIOTHEKEN auf die Ausgabe "
                            "von scripts/windows-bibliotheken setzen")
    endif()
endforeach()
foreach(ordner VELTOVPN_NLOHMANN_INCLUDE:nlohmann VELTOVPN_STB_INCLUDE:stb)
    string(REPLACE ":" ";" teile ${ordner})
    list(GET teile 0 variable)
    list(GET teile 1 unterordner)
    if(NOT IS_DIRECTORY "${${variable}}/${unterordner}")
        message(FATAL_ERROR "${variable} muss einen Ordner mit ${unterordner}/ nennen")
    endif()
endforeach()

# Header-only libraries: their folders alone, /usr/include as a whole would bring Linux
# headers into the build.
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${VELTOVPN_NLOHMANN_INCLUDE})

add_library(sodium STATIC IMPORTED)
set_target_properties(sodium PROPERTIES
    IMPORTED_LOCATION ${bib}/lib/libsodium.a
    INTERFACE_INCLUDE_DIRECTORIES ${bib}/include
    INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC
    INTERFACE_LINK_LIBRARIES "advapi32")

add_library(libcurl STATIC IMPORTED)
set_target_properties(libcurl PROPERTIES
    IMPORTED_LOCATION ${bib}/lib/libcurl.a
    INTERFACE_INCLUDE_DIRECTORIES ${bib}/include
    INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
    INTERFACE_LINK_LIBRARIES "ws2_32;crypt32;bcrypt;advapi32")

add_library(glfw STATIC IMPORTED)
set_target_properties(glfw PROPERTIES
    IMPORTED_LOCATION ${bib}/lib/libglfw3.a
    INTERFACE_INCLUDE_DIRECTORIES ${bib}/include
    INTERFACE_LINK_LIBRARIES "gdi32;user32;shell32;winmm")

find_package(OpenGL REQUIRED) # opengl32

# Compiled as Debian compiles libimgui: with stb's own rect packer and TrueType rasteriser in
# place of the copies inside Dear ImGui, so text is drawn as on Linux. stb's implementations
# (in Debian's libstb on Linux) come from one file of ours.
add_library(imgui STATIC
    ${bib}/imgui/imgui.cpp ${bib}/imgui/imgui_draw.cpp ${bib}/imgui/imgui_tables.cpp
    ${bib}/imgui/imgui_widgets.cpp ${bib}/imgui/imgui_demo.cpp
    ${bib}/imgui/backends/imgui_impl_glfw.cpp ${bib}/imgui/backends/imgui_impl_opengl3.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stb_umsetzung.c)
target_include_directories(imgui SYSTEM PUBLIC ${bib}/imgui ${VELTOVPN_STB_INCLUDE})
target_compile_definitions(imgui PRIVATE
    IMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION "IMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>"
    IMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION "IMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>")
target_compile_options(imgui PRIVATE -w)
target_link_libraries(imgui PUBLIC glfw OpenGL::GL)

# For the Windows test programs: GoogleTest and GoogleMock under the names find_package(GTest)
# gives on Linux, built without pthreads as GoogleTest builds itself on MinGW; cpp-httplib for
# the local world's server (plain HTTP; TLS ends on the Linux side).
foreach(teil gtest gtest_main gmock)
    add_library(GTest::${teil} STATIC IMPORTED)
    set_target_properties(GTest::${teil} PROPERTIES
        IMPORTED_LOCATION ${bib}/lib/lib${teil}.a
        INTERFACE_INCLUDE_DIRECTORIES ${bib}/include
        INTERFACE_COMPILE_DEFINITIONS GTEST_HAS_PTHREAD=0)
endforeach()
set_property(TARGET GTest::gtest_main PROPERTY INTERFACE_LINK_LIBRARIES GTest::gtest)
set_property(TARGET GTest::gmock PROPERTY INTERFACE_LINK_LIBRARIES GTest::gtest)
add_library(httplib STATIC IMPORTED)
set_target_properties(httplib PROPERTIES
    IMPORTED_LOCATION ${bib}/lib/libhttplib.a
    INTERFACE_INCLUDE_DIRECTORIES ${bib}/include
    INTERFACE_LINK_LIBRARIES ws2_32)
