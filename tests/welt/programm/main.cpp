// build/welt: the world as a program of its own, for scripts/run and manual trials.
//     welt [--tls] [--port N]
#include "welt/update_dienst.hpp"
#include "welt/welt.hpp"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    welt::Optionen o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tls") == 0) {
            o.tls = true;
        } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            o.port = static_cast<std::uint16_t>(std::stoi(argv[++i]));
        } else {
            // Also reached by --port as the last argument, since it has no value to read.
            std::fprintf(stderr, "Aufruf: welt [--tls] [--port N]\n");
            return 2;
        }
    }
    // Blocked before the world is created, because threads inherit the mask of their creator. The
    // signals then stay pending for sigwait() below instead of ending the process.
    sigset_t signale;
    sigemptyset(&signale);
    sigaddset(&signale, SIGINT);
    sigaddset(&signale, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signale, nullptr);

    welt::Welt w(o);
    {
        std::lock_guard l(w.sperre());
        w.server = welt::demo_standorte();
    }
    welt::veltoid_einrichten(w);
    welt::verwaltung_einrichten(w);
    welt::UpdateDienst update(w);
    w.starten();
    std::printf("%s\n", w.basis().c_str());
    // On a pipe stdout is buffered in full, so a script waiting for the address would see nothing
    // until the program ends.
    std::fflush(stdout);

    int signal = 0;
    sigwait(&signale, &signal);
    return 0;
}
