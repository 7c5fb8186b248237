// The executable's entry: the first argument chooses between the window and the service.
#include <cstdio>
#include <string_view>

#include "dienst/dienstmodus.hpp"
#include "ipc/einstellungen.hpp"

int main(int argc, char** argv) {
    std::string_view erstes = argc > 1 ? argv[1] : "";
    if (erstes == "--version") {
        std::printf("VeltoVPN %s\n", VERSION);
        return 0;
    }
    if (erstes == "--dienst") {
        dienst_starten();
        return 0;
    }
    std::fprintf(stderr, "VeltoVPN: Fenster noch nicht verfügbar\n");
    return 1;
}
