# Finds the Debian packages the build uses. The Windows (MinGW) build takes only what its
# modules need: the standard library and nlohmann/json's headers.
find_package(Threads REQUIRED)

if(WIN32)
    set(VELTOVPN_NLOHMANN_INCLUDE "" CACHE PATH "Ordner, der nur nlohmann/ enthält")
    add_library(nlohmann_json INTERFACE)
    target_include_directories(nlohmann_json SYSTEM INTERFACE ${VELTOVPN_NLOHMANN_INCLUDE})
    set(VELTOVPN_MIT_FENSTER OFF)
    return()
endif()

find_package(nlohmann_json 3.10 REQUIRED)
add_library(nlohmann_json ALIAS nlohmann_json::nlohmann_json)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
find_package(CURL REQUIRED)
set(VELTOVPN_MIT_FENSTER ON)
