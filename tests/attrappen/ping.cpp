// A ping.exe for tests that prints prepared replies: the file named after the target in the
// folder VELTO_PING, else the file "alle" there; the call is logged to aufrufe.log.
#include "simulator.hpp"

int main(int argc, char** argv) {
    const char* wert = std::getenv("VELTO_PING");
    if (!wert) return 2;
    sim::fs::path ordner(wert);
    {
        std::ofstream log(ordner / "aufrufe.log", std::ios::binary | std::ios::app);
        for (int i = 1; i < argc; ++i)
            log << (i > 1 ? "\t" : "") << argv[i];
        log << '\n';
    }
    std::string ziel = argc > 1 ? argv[argc - 1] : "";
    if (auto stockt = sim::lesen(ordner / "stockt"))
        std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(stockt->c_str())));
    auto text = sim::lesen(ordner / ziel);
    if (!text) text = sim::lesen(ordner / "alle");
    std::cout << text.value_or("Ping request could not find host " + ziel +
                               ". Please check the name and try again.\r\n");
    return text ? 0 : 1;
}
