// Download and check of a 200 MiB installer from the local world (HTTPS over loopback), beside
// `curl -o` from the same server followed by sha256sum, in one run; the repetitions of the two
// are interleaved at random so that a change of load on the machine falls on both. Prints the
// median times and their ratio (goal: at most 1.1), and the peak resident memory above the idle
// level; the download streams, so it must stay flat (goal: under 20 MB).
#include "plattform/plattform.hpp"
#include "update/client.hpp"
#include "update/installation.hpp"
#include "welt/update_dienst.hpp"
#include "welt/welt.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

welt::UpdateDienst* dienst_ = nullptr;
std::string ordner_;
std::string pruefsumme_;

// Kilobytes from /proc/self/status ("VmRSS", "VmHWM").
long status_kb(const char* feld) {
    std::ifstream f("/proc/self/status");
    std::string zeile;
    while (std::getline(f, zeile)) {
        if (zeile.rfind(feld, 0) == 0) return std::stol(zeile.substr(zeile.find(':') + 1));
    }
    return -1;
}

// Resets the peak (VmHWM) to the current resident size.
void spitze_zuruecksetzen() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string url() {
    return dienst_->einstellungen().download_basis + "veltovpn-setup-0.2.6.exe";
}

void bytes_setzen(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(DOWNLOAD_GRENZE));
}

// The updater's road: download to the temporary name, digest on the way, rename on a match.
void herunterladen_und_pruefen(benchmark::State& state) {
    Einstellungen e = dienst_->einstellungen();
    const std::string ziel = ordner_ + "/setup.exe";
    long ruhe = 0, spitze = 0;
    for (auto _ : state) {
        auto client = update_client(e);
        state.PauseTiming();
        ruhe = status_kb("VmRSS");
        spitze_zuruecksetzen();
        state.ResumeTiming();
        if (!client || !geprueft_herunterladen(*client, url(), ziel, pruefsumme_))
            state.SkipWithError("Download oder Prüfsumme");
        spitze = std::max(spitze, status_kb("VmHWM") - ruhe);
    }
    state.counters["spitze_ueber_ruhe_MB"] = static_cast<double>(spitze) / 1024.0;
    bytes_setzen(state);
}

// The same with the usual tools: curl stores the body, sha256sum reads it back.
void curl_und_sha256sum(benchmark::State& state) {
    const std::string ziel = ordner_ + "/curl.exe";
    const std::string befehl = "curl -sS --noproxy '*' --cacert '" +
                               dienst_->einstellungen().test_ca + "' -o '" + ziel + "' '" + url() +
                               "' && sha256sum '" + ziel + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(befehl.c_str()) != 0) state.SkipWithError("curl oder sha256sum");
    }
    bytes_setzen(state);
}

// The two halves of the cost: the digest alone, over the download's 8192-byte pieces in memory,
// and sha256sum alone over the stored file.
void nur_pruefsumme(benchmark::State& state) {
    std::vector<std::uint8_t> stueck(8192, 0x5a);
    for (auto _ : state) {
        Pruefsumme p(DOWNLOAD_GRENZE);
        for (std::uint64_t n = 0; n < DOWNLOAD_GRENZE; n += stueck.size())
            (void)p.aufnehmen(stueck);
        benchmark::DoNotOptimize(p.hex());
    }
    bytes_setzen(state);
}

void sha256sum(benchmark::State& state) {
    const std::string befehl = "sha256sum '" + ordner_ + "/bezug.exe' >/dev/null";
    for (auto _ : state) {
        if (std::system(befehl.c_str()) != 0) state.SkipWithError("sha256sum");
    }
    bytes_setzen(state);
}

// The console's report, keeping the median real time of each benchmark.
class Mediane : public benchmark::ConsoleReporter {
  public:
    Mediane() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" &&
                !r.error_occurred)
                ms[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
};

} // namespace

BENCHMARK(herunterladen_und_pruefen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->UseRealTime();
BENCHMARK(curl_und_sha256sum)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->UseRealTime();
BENCHMARK(nur_pruefsumme)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(sha256sum)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

int main(int argc, char** argv) {
    welt::proxy_variablen_entfernen();
    welt::Welt w({.tls = true});
    welt::UpdateDienst dienst(w);
    w.starten();
    dienst.setzen({.download = welt::Download::Gross, .gross_bytes = DOWNLOAD_GRENZE});
    dienst_ = &dienst;
    pruefsumme_ = welt::UpdateDienst::gross_pruefsumme(DOWNLOAD_GRENZE);
    char muster[] = "/tmp/velto_bench_XXXXXX";
    ordner_ = mkdtemp(muster);
    // The file sha256sum reads alone, in place before any benchmark runs.
    auto client = update_client(dienst.einstellungen());
    if (!client || !herunterladen(*client, url(), ordner_ + "/bezug.exe")) return 1;

    // Interleaved unless the caller says otherwise; a later flag wins.
    std::vector<char*> args(argv, argv + argc);
    char gemischt[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, gemischt);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    Mediane bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    benchmark::Shutdown();
    auto ours = bericht.ms.find("herunterladen_und_pruefen");
    auto curl = bericht.ms.find("curl_und_sha256sum");
    if (ours != bericht.ms.end() && curl != bericht.ms.end()) {
        std::printf("Median: herunterladen_und_pruefen %.0f ms, curl_und_sha256sum %.0f ms, "
                    "Verhältnis %.2f (Ziel höchstens 1.10)\n",
                    ours->second, curl->second, ours->second / curl->second);
    }
    plattform::ordner_entfernen(ordner_);
    return 0;
}
