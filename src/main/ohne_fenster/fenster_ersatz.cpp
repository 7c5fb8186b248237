// The window where this build has none (the Windows build: no Dear ImGui, GLFW, libcurl or
// libsodium for Windows here): the start error, exit code 1.
#include "main/fenster.hpp"

#include <cstdlib>

void fenster_starten(bool) {
    startfehler_melden("Das Fenster ist in diesem Build nicht enthalten");
    std::_Exit(1);
}
