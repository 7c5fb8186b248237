// The strict record reader against nlohmann's plain DOM parse of the same text.
#include "datensaetze/anfrage.hpp"
#include "datensaetze/beispiele.hpp"
#include "datensaetze/status.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Builds the status once as text, with 32 measurements that mix filled and empty entries, so both
// forms are part of the parse.
std::string status_text() {
    Status s;
    s.zustand = Zustand::Verbunden;
    s.handshake_vor_s = 17;
    s.empfangen = 123456789;
    s.gesendet = 98765432;
    s.endpoint = "de-fra-01.veltovpn.de:51820";
    s.version = "0.2.5";
    for (std::uint32_t i = 0; i < 32; ++i) {
        // True for i = 3, 10, 17, 24 and 31, which makes 5 empty entries and 27 filled ones. The
        // first value of the filled ones runs from 20 to 110.
        if (i % 7 == 3) {
            s.messung.emplace_back();
        } else {
            s.messung.push_back(Messung{20 + i * 3, i % 5});
        }
    }
    return status_schreiben(s);
}

std::string verbinden_text() {
    return anfrage_schreiben(Anfrage{Anfrage::Verbinden{beispiel_config()}});
}

// Built before main starts, so writing the text is in no measurement and both readers get
// identical input.
const std::string STATUS = status_text();
const std::string VERBINDEN = verbinden_text();

void BM_status_lesen(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(status_lesen(STATUS));
}
void BM_status_nlohmann(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(nlohmann::json::parse(STATUS));
}
void BM_anfrage_lesen(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(anfrage_lesen(VERBINDEN));
}
void BM_anfrage_nlohmann(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(nlohmann::json::parse(VERBINDEN));
}

BENCHMARK(BM_status_lesen);
BENCHMARK(BM_status_nlohmann);
BENCHMARK(BM_anfrage_lesen);
BENCHMARK(BM_anfrage_nlohmann);

// Short rounds of both readers in turn; the fastest round of each counts. Other load on the
// machine only ever slows a round down, so it drops out of the ratio, unlike the table's
// separate runs minutes apart.
template <class Unser, class Roh>
double verhaeltnis(Unser unser, Roh roh) {
    using Uhr = std::chrono::steady_clock;
    // Larger than any real round, so the first round always replaces it.
    double best_unser = 1e300, best_roh = 1e300;
    // 200 rounds of 100 calls make 20000 calls of each reader. Timing 100 calls at once keeps the
    // cost of reading the clock small against the work.
    for (int runde = 0; runde < 200; ++runde) {
        auto t0 = Uhr::now();
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(unser());
        auto t1 = Uhr::now();
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(roh());
        auto t2 = Uhr::now();
        // t1 ends one reader's stretch and starts the other's, so the two stretches of a round lie
        // directly side by side.
        best_unser = std::min(best_unser, std::chrono::duration<double>(t1 - t0).count());
        best_roh = std::min(best_roh, std::chrono::duration<double>(t2 - t1).count());
    }
    // Below 1 means that unser is faster; best rounds of 1.2 ms and 1.0 ms give 1.20.
    return best_unser / best_roh;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // These ratios are measured anew and do not use the table's results, so they appear even if a
    // flag filters the benchmarks.
    std::printf(
        "Status (32 Messungen): status_lesen / nlohmann::json::parse = %.2fx (Ziel <= 1.25x)\n",
        verhaeltnis([] { return status_lesen(STATUS); },
                    [] { return nlohmann::json::parse(STATUS); }));
    std::printf(
        "Anfrage verbinden: anfrage_lesen / nlohmann::json::parse = %.2fx (Ziel <= 1.25x)\n",
        verhaeltnis([] { return anfrage_lesen(VERBINDEN); },
                    [] { return nlohmann::json::parse(VERBINDEN); }));
    return 0;
}
