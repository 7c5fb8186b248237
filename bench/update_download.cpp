// Download and digest of a 200 MiB installer from the local world (HTTPS over loopback), next
// to sha256sum of the same file. Prints the peak resident memory above the idle level; the
// download streams, so it must stay flat (goal: under 20 MB).
#include "plattform/plattform.hpp"
#include "update/client.hpp"
#include "update/installation.hpp"
#include "welt/update_dienst.hpp"
#include "welt/welt.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

welt::Welt* welt_ = nullptr;
welt::UpdateDienst* dienst_ = nullptr;
std::string ziel_;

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

void herunterladen_und_pruefen(benchmark::State& state) {
    Einstellungen e = dienst_->einstellungen();
    const std::string url = e.download_basis + "veltovpn-setup-0.2.6.exe";
    long ruhe = 0, spitze = 0;
    for (auto _ : state) {
        auto client = update_client(e);
        state.PauseTiming();
        ruhe = status_kb("VmRSS");
        spitze_zuruecksetzen();
        state.ResumeTiming();
        if (!client || !herunterladen(*client, url, ziel_)) state.SkipWithError("Download");
        auto d = datei_pruefsumme(ziel_);
        if (!d) state.SkipWithError("Prüfsumme");
        benchmark::DoNotOptimize(d);
        spitze = std::max(spitze, status_kb("VmHWM") - ruhe);
    }
    state.counters["spitze_ueber_ruhe_MB"] = static_cast<double>(spitze) / 1024.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(DOWNLOAD_GRENZE));
}

void nur_pruefsumme(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(datei_pruefsumme(ziel_));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(DOWNLOAD_GRENZE));
}

void sha256sum(benchmark::State& state) {
    const std::string befehl = "sha256sum '" + ziel_ + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(befehl.c_str()) != 0) state.SkipWithError("sha256sum");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(DOWNLOAD_GRENZE));
}

} // namespace

BENCHMARK(herunterladen_und_pruefen)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(nur_pruefsumme)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(sha256sum)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    welt::proxy_variablen_entfernen();
    welt::Welt w({.tls = true});
    welt::UpdateDienst dienst(w);
    w.starten();
    dienst.setzen({.download = welt::Download::Gross, .gross_bytes = DOWNLOAD_GRENZE});
    welt_ = &w;
    dienst_ = &dienst;
    char muster[] = "/tmp/velto_bench_XXXXXX";
    std::string ordner = mkdtemp(muster);
    ziel_ = ordner + "/setup.exe";

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    plattform::ordner_entfernen(ordner);
    return 0;
}
