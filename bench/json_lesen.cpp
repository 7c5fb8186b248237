// The strict record reader against nlohmann's plain DOM parse of the same text.
#include "ipc/anfrage.hpp"
#include "ipc/status.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

std::string status_text() {
    Status s;
    s.zustand = Zustand::Verbunden;
    s.handshake_vor_s = 17;
    s.empfangen = 123456789;
    s.gesendet = 98765432;
    s.endpoint = "de-fra-01.veltovpn.de:51820";
    s.version = "0.2.5";
    for (std::uint32_t i = 0; i < 32; ++i) {
        if (i % 7 == 3) {
            s.messung.emplace_back();
        } else {
            s.messung.push_back(Messung{20 + i * 3, i % 5});
        }
    }
    return status_schreiben(s);
}

std::string verbinden_text() {
    TunnelConfig c;
    c.private_key = "yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=";
    c.adresse4 = "10.66.12.7";
    c.adresse6 = "fd00:66::c07";
    c.server_pubkey = "xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=";
    c.endpoint = "de-fra-01.veltovpn.de:51820";
    c.mtu = 1420;
    c.dns = "10.66.0.1, fd00:66::1";
    c.jc = 4;
    c.jmin = 40;
    c.jmax = 70;
    c.s1 = 52;
    c.s2 = 113;
    c.h1 = 1263925477;
    c.h2 = 2875113422;
    c.h3 = 3312480917;
    c.h4 = 1742316920;
    c.lan_erlauben = true;
    return anfrage_schreiben(Anfrage{Anfrage::Verbinden{c}});
}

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

// Collects the time per run so the ratios can be printed after the table.
class Verhaeltnis : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // CPU time, so a busy machine skews the ratio less; with --benchmark_repetitions the
        // median stands for the run.
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                zeiten_[r.run_name.function_name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void drucken() const {
        auto paar = [&](const char* name, const char* unser, const char* roh) {
            auto u = zeiten_.find(unser), n = zeiten_.find(roh);
            if (u == zeiten_.end() || n == zeiten_.end() || n->second <= 0) return;
            std::printf("%s: strenger Leser / nlohmann::json::parse = %.2fx (Ziel <= 1.25x)\n",
                        name, u->second / n->second);
        };
        paar("Status (32 Messungen)", "BM_status_lesen", "BM_status_nlohmann");
        paar("Anfrage verbinden", "BM_anfrage_lesen", "BM_anfrage_nlohmann");
    }

  private:
    std::map<std::string, double> zeiten_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Verhaeltnis bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    bericht.drucken();
    benchmark::Shutdown();
    return 0;
}
