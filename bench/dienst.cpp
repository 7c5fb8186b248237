// The service's costs against its baselines, with the real binary on 127.0.0.1:47391 and the
// AmneziaWG simulator: status round trip vs. a bare loopback echo, 200 concurrent clients,
// "messen" with 32 targets vs. one (real ping.exe), and the idle monitor tick.
#include "attrappen/dienstprozess.hpp"
#include "attrappen/simwelt.hpp"
#include "dienst/dienstmodus.hpp"
#include "dienst/ueberwachung.hpp"
#include "ipc/verbindung.hpp"
#include "plattform/netz.hpp"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>

namespace {

// A bare loopback server: accept, echo one line, close; one connection at a time.
class Echo {
  public:
    // Port 0 lets the system pick a free port, and lokaler_port reads back which one it gave. The
    // detached thread uses lauscher_ through this, so the object has to stay in place for as long
    // as clients connect.
    Echo() {
        lauscher_ = plattform::tcp_lauschen("127.0.0.1", 0, 128).wert();
        port_ = *plattform::lokaler_port(lauscher_.get());
        std::thread([this] {
            while (true) {
                auto v = plattform::tcp_annehmen(lauscher_.get());
                if (!v) continue;
                std::string zeile;
                char puffer[4096];
                // TCP may deliver a line in pieces, hence the loop. If the peer closes before a
                // newline arrives, find yields npos, npos + 1 wraps to 0, and the reply is empty.
                while (zeile.find('\n') == std::string::npos) {
                    auto n = plattform::empfangen(v->get(), puffer, sizeof puffer);
                    if (!n || *n == 0) break;
                    zeile.append(puffer, *n);
                }
                (void)plattform::alles_senden(v->get(), zeile.substr(0, zeile.find('\n') + 1));
            }
        }).detach();
    }
    std::uint16_t port() const { return port_; }

  private:
    plattform::Socket lauscher_;
    std::uint16_t port_ = 0;
};

// Set in main before the benchmarks run; BM_LoopbackEcho dereferences it without a check.
Echo* echo = nullptr;

void BM_StatusRundlauf(benchmark::State& state) {
    for (auto _ : state) {
        auto s = anfrage_senden(Anfrage{Anfrage::Status{}});
        if (!s) state.SkipWithError(s.fehler().c_str());
    }
}

// The same service code in this process on a port of its own: other builds on this machine that
// use the fixed port cannot disturb it.
Einstellungen eigener_port;

void BM_StatusRundlaufEigenerPort(benchmark::State& state) {
    for (auto _ : state) {
        auto s = anfrage_senden(Anfrage{Anfrage::Status{}}, eigener_port);
        if (!s) state.SkipWithError(s.fehler().c_str());
    }
}

void BM_LoopbackEcho(benchmark::State& state) {
    // Two lines go out, but Echo returns just the first with its newline: 11 bytes,
    // "VELTOVPN/1\n".
    const std::string nachricht = "VELTOVPN/1\n{\"befehl\":\"status\"}\n";
    for (auto _ : state) {
        // Echo serves one exchange per connection, so each iteration needs a new one, and the cost
        // of connecting is part of the measured time.
        auto c = plattform::tcp_verbinden("127.0.0.1", echo->port(), 2000).wert();
        (void)plattform::alles_senden(c.get(), nachricht);
        char puffer[256];
        std::string antwort;
        while (antwort.find('\n') == std::string::npos) {
            auto n = plattform::empfangen(c.get(), puffer, sizeof puffer);
            if (!n || *n == 0) break;
            antwort.append(puffer, *n);
        }
        benchmark::DoNotOptimize(antwort);
    }
}

// One iteration is 200 threads with 50 requests each, 10000 in total, and starting the threads
// counts towards the time. Failed requests are counted and do not end the run.
void BM_200Clients(benchmark::State& state) {
    for (auto _ : state) {
        std::atomic<int> fehler{0};
        std::vector<std::thread> clients;
        for (int i = 0; i < 200; ++i) {
            clients.emplace_back([&] {
                for (int k = 0; k < 50; ++k)
                    if (!anfrage_senden(Anfrage{Anfrage::Status{}})) ++fehler;
            });
        }
        // The threads hold fehler by reference, so all of them must be joined before it is read
        // and before it goes out of scope.
        for (auto& c : clients)
            c.join();
        // Sammler::ReportRuns looks this counter up by the same name.
        state.counters["fehler"] = fehler.load();
    }
}

// Asks for the same loopback address ziele times in one request, so that the runs with 1 and 32
// targets differ just in number. The counter shows how many entries hold a value; a failed request
// leaves it at 0.
void messen(benchmark::State& state, size_t ziele) {
    for (auto _ : state) {
        auto s =
            anfrage_senden(Anfrage{Anfrage::Messen{std::vector<std::string>(ziele, "127.0.0.1")}});
        size_t ergebnisse = 0;
        if (s)
            for (auto& m : s->messung)
                ergebnisse += m.has_value();
        state.counters["ergebnisse"] = static_cast<double>(ergebnisse);
    }
}
void BM_MessenEinZiel(benchmark::State& state) {
    messen(state, 1);
}
void BM_Messen32Ziele(benchmark::State& state) {
    messen(state, 32);
}

// MinTime, Iterations and UseRealTime become part of the reported name, as in
// "BM_StatusRundlauf/min_time:1.000/real_time". main looks results up by that full string, so a
// change here needs the same change there.
BENCHMARK(BM_StatusRundlauf)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_StatusRundlaufEigenerPort)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_LoopbackEcho)->MinTime(1.0)->UseRealTime();
// One iteration already holds 10000 requests. The unit also affects the stored number, so two
// benchmarks that are divided by each other must share it.
BENCHMARK(BM_200Clients)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessenEinZiel)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Messen32Ziele)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints the usual console table and also keeps the figures that main needs for its ratios, keyed
// by the full benchmark name.
class Sammler : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> zeit;
    std::map<std::string, double> fehler;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            zeit[r.benchmark_name()] = r.GetAdjustedRealTime();
            if (auto f = r.counters.find("fehler"); f != r.counters.end())
                fehler[r.benchmark_name()] = f->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Returns the rest of the line after the colon, with its leading whitespace and unit, which is why
// the printf in main has no space before %s. Gives "?" if the file cannot be opened or has no such
// field.
std::string status_feld(pid_t pid, const std::string& feld) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string z; std::getline(f, z);)
        if (z.rfind(feld + ":", 0) == 0) return z.substr(feld.size() + 1);
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    Simwelt welt;
    Dienstprozess dienst(Simwelt::bau() / "veltovpn");
    if (!dienst.bereit()) {
        std::fprintf(stderr, "Dienst antwortet nicht (Port 47391 belegt?)\n");
        return 1;
    }
    Echo bare;
    echo = &bare;
    // The settings must be complete before the server thread starts, since it and the benchmark
    // both read this global.
    eigener_port = Einstellungen::vom_build();
    eigener_port.dienst_port = 47392;
    std::thread([] { (void)ipc_server(neue_dienstlage(), eigener_port); }).detach();
    // The thread needs a moment before it listens. Up to 100 attempts with pauses of 50 ms give it
    // about 5 s; after that the run goes on and the benchmark reports the errors.
    for (int i = 0; i < 100 && !anfrage_senden(Anfrage{Anfrage::Status{}}, eigener_port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // With no tunnel wanted, a monitor tick starts no program: the simulator's log, which every
    // stand-in program writes to, stays as it was.
    size_t vorher = welt.aufrufe().size();
    // Carried through all three ticks, as is lage, so they act as consecutive ticks of one
    // monitor.
    std::uint32_t ausfall_ticks = 0;
    auto lage = neue_dienstlage();
    for (int i = 0; i < 3; ++i)
        ueberwachung_tick(*lage, ausfall_ticks);
    // Taken before the benchmarks run, so that programs started on their behalf do not enter the
    // count.
    size_t starts = welt.aufrufe().size() - vorher;

    benchmark::Initialize(&argc, argv);
    Sammler sammler;
    benchmark::RunSpecifiedBenchmarks(&sammler);

    // operator[] yields 0 for an unknown name, for instance when a filter flag left that benchmark
    // out.
    auto z = [&](const char* n) { return sammler.zeit[n]; };
    std::printf("\nStatus-Rundlauf / Loopback-Echo: %.2f x (Ziel <= 1.5)\n",
                z("BM_StatusRundlauf/min_time:1.000/real_time") /
                    z("BM_LoopbackEcho/min_time:1.000/real_time"));
    // The service must still be running here, because its /proc entry is gone once it has ended;
    // beenden therefore comes last.
    std::printf(
        "200 Clients x 50 Status: %.0f Fehler, Spitzen-RSS des Dienstes:%s (Ziel <= 20 MB)\n",
        sammler.fehler["BM_200Clients/iterations:1/real_time"],
        status_feld(dienst.pid(), "VmHWM").c_str());
    std::printf("Status-Rundlauf (eigener Port, im Prozess) / Loopback-Echo: %.2f x\n",
                z("BM_StatusRundlaufEigenerPort/min_time:1.000/real_time") /
                    z("BM_LoopbackEcho/min_time:1.000/real_time"));
    std::printf("Messen 32 Ziele / 1 Ziel: %.2f x (Ziel <= 1.2)\n",
                z("BM_Messen32Ziele/iterations:1/real_time") /
                    z("BM_MessenEinZiel/iterations:1/real_time"));
    std::printf("Programmstarts in drei Ticks ohne gewünschten Tunnel: %zu (Ziel 0)\n", starts);
    std::printf(
        "(Andere Bauten auf diesem Rechner, die Port 47391 benutzen, verfälschen die Zeilen "
        "des echten Dienstes.)\n");
    return dienst.beenden() == 0 ? 0 : 1;
}
