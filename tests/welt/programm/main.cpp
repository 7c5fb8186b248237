// build/welt: the world as a program of its own, for scripts/run and manual trials.
//     welt [--tls] [--port N]
#include "welt/update_dienst.hpp"
#include "welt/welt.hpp"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// For a person trying the program: locations in several countries whose endpoints lie on this
// machine, so the latency bars measure for real and nothing is sent anywhere else.
void demo_server(welt::Welt& w) {
    auto ort = [](const char* id, const char* name, const char* land, const char* endpoint,
                  const char* typ) {
        return Server{id,
                      name,
                      land,
                      endpoint,
                      "c2VydmVyLXNjaGx1ZXNzZWwtZGVtby0wMDAwMDE=",
                      1420,
                      "10.64.0.1",
                      Tarnung{4, 40, 70, 0, 0, 1, 2, 3, 4},
                      typ};
    };
    std::lock_guard l(w.sperre());
    w.server = {ort("de-fra-1", "Frankfurt", "DE", "127.0.0.1:51820", "highspeed"),
                ort("de-ber-1", "Berlin", "DE", "127.0.0.2:51820", ""),
                ort("nl-ams-1", "Amsterdam", "NL", "127.0.0.3:51820", "highspeed"),
                ort("ch-zrh-1", "Zürich", "CH", "127.0.0.4:51820", ""),
                ort("se-sto-1", "Stockholm", "SE", "127.0.0.5:51820", "")};
}

} // namespace

int main(int argc, char** argv) {
    welt::Optionen o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tls") == 0) {
            o.tls = true;
        } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            o.port = static_cast<std::uint16_t>(std::stoi(argv[++i]));
        } else {
            std::fprintf(stderr, "Aufruf: welt [--tls] [--port N]\n");
            return 2;
        }
    }
    sigset_t signale;
    sigemptyset(&signale);
    sigaddset(&signale, SIGINT);
    sigaddset(&signale, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signale, nullptr);

    welt::Welt w(o);
    demo_server(w);
    welt::veltoid_einrichten(w);
    welt::verwaltung_einrichten(w);
    welt::UpdateDienst update(w);
    w.starten();
    std::printf("%s\n", w.basis().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&signale, &signal);
    return 0;
}
