// Stand-in of sc.exe: "query" of the AmneziaWG tunnel service in sc.exe's own layout; every other
// call is only logged (and succeeds).
#include "simulator.hpp"

int main(int argc, char** argv) {
    sim::beginnen("sc", argc, argv);
    auto ordner = sim::ordner();
    std::string befehl = argc > 1 ? argv[1] : "";
    if (befehl != "query") return 0;
    std::string dienst = argc > 2 ? argv[2] : "";
    auto name = sim::lesen(ordner / "installiert");
    // With VeltoVPN installed, only AmneziaWGTunnel$VeltoVPN is found; a query without a name
    // fails here too.
    if (!name || dienst != "AmneziaWGTunnel$" + *name) {
        std::cout << "[SC] EnumQueryServicesStatus:OpenService FAILED 1060:\r\n\r\n"
                     "The specified service does not exist as an installed service.\r\n\r\n";
        // POSIX passes on only the low eight bits of an exit code, so a parent process there sees
        // 36 (1060 - 4 * 256); the number in the text stays whole.
        return 1060;
    }
    std::string zustand = sim::ohne_zeilenende(sim::schalter("zustand").value_or("RUNNING"));
    // The word is printed as the switch gives it, and every text besides RUNNING and START_PENDING
    // gets number 1, which fits STOPPED.
    int nummer = zustand == "RUNNING" ? 4 : zustand == "START_PENDING" ? 2 : 1;
    std::string annahme = nummer == 4 ? "(STOPPABLE, NOT_PAUSABLE, ACCEPTS_SHUTDOWN)"
                                      : "(NOT_STOPPABLE, NOT_PAUSABLE, IGNORES_SHUTDOWN)";
    std::cout << "\r\nSERVICE_NAME: " << dienst << " \r\n"
              << "        TYPE               : 10  WIN32_OWN_PROCESS  \r\n"
              << "        STATE              : " << nummer << "  " << zustand << " \r\n"
              << "                                " << annahme << "\r\n"
              << "        WIN32_EXIT_CODE    : 0  (0x0)\r\n"
              << "        SERVICE_EXIT_CODE  : 0  (0x0)\r\n"
              << "        CHECKPOINT         : 0x0\r\n"
              << "        WAIT_HINT          : 0x0\r\n";
    return 0;
}
