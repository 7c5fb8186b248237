// The window's real job starters against the local world and a stand-in service: each job with a
// busy text runs its body on a thread of its own and ends with Nachricht::Fertig after the body's
// messages.
#include "jobs/starten.hpp"
#include "konto/jobwelt.hpp"
#include "plattform/plattform.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using jobtest::Jobwelt;
using Namen = std::vector<std::string>;

// The log once the job's Fertig has come; a job that never ends shows what it sent by then.
Namen bis_fertig(jobtest::Protokoll& p) {
    using namespace std::chrono_literals;
    Namen n;
    for (auto ende = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < ende; std::this_thread::sleep_for(5ms)) {
        n = p.namen();
        if (std::find(n.begin(), n.end(), "Fertig") != n.end()) break;
    }
    return n;
}

TEST(Jobstarter, JederJobMitBeschaeftigtTextEndetMitFertig) {
    struct Fall {
        const char* job;
        std::function<void(const Jobstarter&, Jobwelt&)> starten;
        Namen erwartet;
    };
    const Fall faelle[] = {
        {"verbinden",
         [](const Jobstarter& j, Jobwelt& w) {
             Daten d;
             d.refresh_token = w.refresh_token;
             j.verbinden_starten(d, w.protokoll.sender);
         },
         {"Daten", "dienst:verbinden", "Fertig"}},
        {"trennen",
         [](const Jobstarter& j, Jobwelt& w) { j.trennen_starten(w.protokoll.sender); },
         {"dienst:trennen", "Fertig"}},
        // The sign-in's port is taken, so it ends before any browser opens.
        {"anmeldung",
         [](const Jobstarter& j, Jobwelt& w) { j.anmeldung_starten(w.protokoll.sender); },
         {"Fehler:Anmeldung läuft schon (Port belegt)", "Fertig"}},
        {"geraete_abrufen",
         [](const Jobstarter& j, Jobwelt& w) {
             j.geraete_abrufen_starten(w.refresh_token, w.protokoll.sender);
         },
         {"Geraete", "Fertig"}},
        {"geraet_loeschen",
         [](const Jobstarter& j, Jobwelt& w) {
             {
                 std::lock_guard l(w.welt.sperre());
                 w.welt.geraete = {GeraetInfo{"g-a", "Laptop", "PA", "10.64.0.2", ""}};
             }
             j.geraet_loeschen_starten(Daten{}, w.refresh_token, "g-a", false, w.protokoll.sender);
         },
         {"Geraete", "Fertig"}},
        {"abmelden",
         [](const Jobstarter& j, Jobwelt& w) {
             j.abmelden_starten(std::nullopt, std::nullopt, w.protokoll.sender);
         },
         {"dienst:trennen", "Abgemeldet", "Fertig"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.job);
        Jobwelt w;
        auto belegt = plattform::tcp_lauschen("127.0.0.1", 0, 4);
        ASSERT_TRUE(belegt) << belegt.fehler();
        w.e.rueckruf_port = *plattform::lokaler_port(belegt->get());
        f.starten(jobstarter_standard(w.e), w);
        EXPECT_EQ(bis_fertig(w.protokoll), f.erwartet);
    }
}

// Without PowerShell the set-up reports the system's text, and still ends.
TEST(Jobstarter, DienstEinrichtenEndetMitFertig) {
    const std::string pfad = plattform::umgebung("PATH").value_or("");
    welt::umgebung_setzen("PATH", "/nirgends");
    jobtest::Protokoll p;
    jobstarter_standard().dienst_einrichten_starten(p.sender);
    Namen n = bis_fertig(p);
    welt::umgebung_setzen("PATH", pfad.c_str());
    ASSERT_EQ(n.size(), 2u);
    EXPECT_TRUE(n[0].starts_with("Fehler:")) << n[0];
    EXPECT_EQ(n[1], "Fertig");
}

} // namespace
