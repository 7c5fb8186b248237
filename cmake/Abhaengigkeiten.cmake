# Finds the libraries the build uses, under one name each for both platforms: nlohmann_json,
# sodium, libcurl, and for the window imgui, glfw and OpenGL::GL. Linux takes Debian's
# packages; the Windows (MinGW) build takes what scripts/windows-bibliotheken built from
# Debian's sources, and nlohmann/json's and stb's headers from the packages.
find_package(Threads REQUIRED)

if(WIN32)
    include(WindowsBibliotheken)
    return()
endif()

find_package(nlohmann_json 3.10 REQUIRED)
add_library(nlohmann_json ALIAS nlohmann_json::nlohmann_json)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
add_library(sodium ALIAS PkgConfig::SODIUM)
find_package(CURL REQUIRED)
add_library(libcurl ALIAS CURL::libcurl)
# The window: Dear ImGui with its GLFW and OpenGL 3 backends (both in Debian's libimgui.a).
find_package(glfw3 3.3 REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_library(imgui ALIAS PkgConfig::IMGUI)
