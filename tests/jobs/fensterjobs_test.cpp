// The window's jobs: disconnect, latency measurement, status poll, setting up the service.
#include "jobs/jobwelt.hpp"
#include "konto/fensterjobs.hpp"
#include "plattform/plattform.hpp"
#include "testordner.hpp"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#ifndef _WIN32
#include "fakes/fremder_lauscher.hpp"

#include <sys/stat.h>
#endif

namespace {

using jobtest::Dienstattrappe;
using jobtest::Protokoll;
using Namen = std::vector<std::string>;

// Counts requests for an immediate redraw, which is how the tests see whether a job asked the
// window for a frame; delayed requests are ignored. The counter is atomic, so a job may raise it
// from another thread.
struct Zaehlkontext : Werkzeugkontext {
    std::atomic<int> sofort{0};
    void neu_zeichnen() override { ++sofort; }
    void neu_zeichnen_nach(std::chrono::milliseconds) override {}
};

// The stand-in service and settings that reach it.
struct Aufbau {
    // The order of these members matters: the service is built on the log, and the settings read
    // the service's port. Destruction runs backwards, so the service goes before the log it was
    // given.
    Protokoll protokoll;
    Dienstattrappe dienst{protokoll};
    Einstellungen e = [this] {
        Einstellungen e;
        e.dienst_port = dienst.port();
        return e;
    }();
    std::shared_ptr<Zaehlkontext> kontext = std::make_shared<Zaehlkontext>();
};

// Settings for an unreachable service: nothing is expected to listen on port 1, so the connection
// fails.
Einstellungen ohne_dienst() {
    Einstellungen e;
    e.dienst_port = 1;
    return e;
}

// The job is called bare here, so it has to send Fertig itself, as the last message and after a
// failure too.
TEST(Trennen, ErfolgUndDienstAus) {
    Aufbau a;
    trennen_anfordern(a.protokoll.sender, a.e);
    EXPECT_EQ(a.protokoll.namen(), (Namen{"dienst:trennen", "Fertig"}));

    Aufbau b;
    trennen_anfordern(b.protokoll.sender, ohne_dienst());
    EXPECT_EQ(b.protokoll.namen(), (Namen{"Fehler:Dienst nicht erreichbar", "Fertig"}));

    // A service that closes without an answer.
    Aufbau c;
    // The request still arrives and is logged; that and the other error text tell a missing answer
    // from an unreachable service.
    c.dienst.antwort_setzen(std::nullopt);
    trennen_anfordern(c.protokoll.sender, c.e);
    EXPECT_EQ(c.protokoll.namen(),
              (Namen{"dienst:trennen", "Fehler:Ungültige Antwort vom Dienst", "Fertig"}));
}

// An answer with one entry per target in the order asked; nullopt marks a target without a result.
Status mit_messung(std::vector<std::optional<Messung>> m) {
    Status s;
    s.messung = std::move(m);
    return s;
}

TEST(Latenzen, AntwortWirdDenServernZugeordnet) {
    Aufbau a;
    a.dienst.antwort_setzen(mit_messung({Messung{12, 0}, std::nullopt, Messung{80, 25}}));
    latenzen_messen(a.protokoll.sender, {{"fra", "fra.example"}, {"ams", "1.2.3.4"}, {"vie", "v"}},
                    a.kontext, a.e);
    EXPECT_EQ(a.protokoll.namen(), (Namen{"dienst:messen", "Latenzen"}));
    auto anfragen = a.protokoll.anfragen();
    // The answer carries no names, so the targets must go out in the order of the servers for the
    // results to be matched by position.
    EXPECT_EQ(std::get<Anfrage::Messen>(anfragen.at(0).befehl).ziele,
              (std::vector<std::string>{"fra.example", "1.2.3.4", "v"}));
    auto n = a.protokoll.nachrichten();
    // The log's nachrichten() holds the job's messages without the service's entries, so Latenzen
    // is at 0 here although it comes second in namen().
    const auto& werte = std::get<Nachricht::Latenzen>(n.at(0).inhalt).werte;
    using Paar = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
    // By position fra gets 12 and 0, ams nothing, vie 80 and 25. The unmeasured ams must be
    // present with an empty value; a missing key would make the maps differ.
    std::map<std::string, Paar> erwartet{
        {"fra", std::pair(12u, 0u)}, {"ams", std::nullopt}, {"vie", std::pair(80u, 25u)}};
    EXPECT_EQ(werte, erwartet);
    EXPECT_EQ(a.kontext->sofort, 1);
}

TEST(Latenzen, UnpassendeAntwortenBleibenStumm) {
    // Each case answers a request for two targets with one, three or no entries. With the counts
    // unequal, no position can be trusted to belong to a server.
    const std::vector<std::optional<Messung>> antworten[] = {
        {Messung{12, 0}},                              // one fewer than targets
        {Messung{1, 0}, Messung{2, 0}, Messung{3, 0}}, // one more
        {},
    };
    for (const auto& m : antworten) {
        Aufbau a;
        a.dienst.antwort_setzen(mit_messung(m));
        latenzen_messen(a.protokoll.sender, {{"fra", "f"}, {"ams", "a"}}, a.kontext, a.e);
        // The service was asked, but the job sends neither Latenzen nor an error, and asks for no
        // redraw.
        EXPECT_EQ(a.protokoll.namen(), (Namen{"dienst:messen"}));
        EXPECT_EQ(a.kontext->sofort, 0);
    }
    // An unreachable service is passed over in silence as well, unlike in the disconnect job,
    // which reports it.
    Aufbau b;
    latenzen_messen(b.protokoll.sender, {{"fra", "f"}}, b.kontext, ohne_dienst());
    EXPECT_EQ(b.protokoll.namen(), Namen{});
}

TEST(Statusabfrage, SpiegelFolgtDemDienst) {
    auto spiegel = status_spiegel_erstellen();
    EXPECT_FALSE(status_spiegel_lesen(spiegel));
    auto kontext = std::make_shared<Zaehlkontext>();
    Einstellungen e;
    {
        Aufbau a;
        Status s;
        s.zustand = Zustand::Verbunden;
        s.version = "0.2.5";
        a.dienst.antwort_setzen(s);
        e = a.e;
        status_einmal_abfragen(spiegel, kontext, e);
        // Stops the test on an empty mirror, which the next line would otherwise dereference.
        ASSERT_TRUE(status_spiegel_lesen(spiegel));
        EXPECT_EQ(status_spiegel_lesen(spiegel)->zustand, Zustand::Verbunden);
        EXPECT_EQ(a.protokoll.namen(), (Namen{"dienst:status"}));
    }
    // The service has gone: absent, and the window still gets its frame.
    status_einmal_abfragen(spiegel, kontext, e);
    EXPECT_FALSE(status_spiegel_lesen(spiegel));
    // One redraw for each of the two polls, the failed one included.
    EXPECT_EQ(kontext->sofort, 2);
}

#ifndef _WIN32
// A stranger's listener claiming "verbunden" is never asked: the mirror stays absent, so the
// window shows the service as not running, and a disconnect reports it unreachable. (The
// stranger is a child that becomes the user nobody; Windows has its own in
// tests/windows/dienst_unter_wine.sh.)
TEST(Statusabfrage, FremderLauscherGiltAlsKeinDienst) {
    FremderLauscher fremd;
    if (!fremd.bereit()) GTEST_SKIP() << "braucht root, um als nobody zu lauschen";
    Einstellungen e;
    e.dienst_port = fremd.port();
    auto spiegel = status_spiegel_erstellen();
    // Filled beforehand, so the empty mirror below proves that the poll cleared it and not merely
    // that it was never set.
    status_spiegel_setzen(spiegel, Status{});
    auto kontext = std::make_shared<Zaehlkontext>();
    status_einmal_abfragen(spiegel, kontext, e);
    EXPECT_FALSE(status_spiegel_lesen(spiegel));
    EXPECT_EQ(kontext->sofort, 1);
    EXPECT_EQ(fremd.naechste_verbindung(), 0L);

    Protokoll p;
    trennen_anfordern(p.sender, e);
    EXPECT_EQ(p.namen(), (Namen{"Fehler:Dienst nicht erreichbar", "Fertig"}));
    EXPECT_EQ(fremd.naechste_verbindung(), 0L);
}
#endif

// A powershell.exe first on PATH that notes each argument on a line of its own and ends with 1.
class DienstEinrichten : public ::testing::Test {
  protected:
    void SetUp() override {
        ordner_ = testordner_anlegen("veltovpn-ps-");
        alter_pfad_ = plattform::umgebung("PATH").value_or("");
#ifdef _WIN32
        // The Windows build's recorder: the arguments ended by NUL bytes, the code as asked.
        welt::umgebung_setzen("VELTO_POWERSHELL_PROTOKOLL", (ordner_ + "\\argumente").c_str());
        welt::umgebung_setzen("VELTO_POWERSHELL_CODE", "1");
        std::string attrappe =
            *plattform::elternordner(*plattform::programm_pfad()) + "\\attrappen\\powershell";
        welt::umgebung_setzen("PATH", (attrappe + ";" + alter_pfad_).c_str());
#else
        std::string skript = ordner_ + "/powershell.exe";
        // The quoted "$@" keeps an argument with spaces on one line. The temporary stream closes
        // at the end of this statement, so the script is complete before it is run.
        std::ofstream(skript) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                              << ordner_ << "/argumente\"\nexit 1\n";
        // Without the execute bit the PATH search would not run the script.
        chmod(skript.c_str(), 0755);
        welt::umgebung_setzen("PATH", (ordner_ + ":" + alter_pfad_).c_str());
#endif
    }
    void TearDown() override {
        welt::umgebung_setzen("PATH", alter_pfad_.c_str());
        welt::umgebung_setzen("VELTO_POWERSHELL_CODE", nullptr);
        std::filesystem::remove_all(ordner_);
    }
    std::string argumente() {
        std::ifstream f(plattform::pfad_verbinden(ordner_, "argumente"), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        std::string text = s.str();
#ifdef _WIN32
        // The shell script already writes lines; turning the NULs into line breaks gives both
        // platforms the same text to compare.
        for (char& c : text)
            if (c == '\0') c = '\n';
#endif
        return text;
    }
    std::string ordner_, alter_pfad_;
};

TEST_F(DienstEinrichten, PowershellStartetDasProgrammErhoeht) {
    Protokoll p;
    dienst_einrichten(p.sender);
    // A declined elevation (exit code 1 here) is no error.
    EXPECT_EQ(p.namen(), (Namen{"Fertig"}));
    std::string pfad = *plattform::programm_pfad();
    // Five arguments, the last being the whole Start-Process command; had it been split at its
    // spaces, it would show as several lines.
    EXPECT_EQ(argumente(), "-NoProfile\n-WindowStyle\nHidden\n-Command\nStart-Process -FilePath '" +
                               pfad +
                               "' -ArgumentList '--dienst-installieren' -Verb RunAs -Wait "
                               "-WindowStyle Hidden\n");
}

TEST_F(DienstEinrichten, OhnePowershellEinFehler) {
    welt::umgebung_setzen("PATH", "/nirgends");
    Protokoll p;
    dienst_einrichten(p.sender);
    auto namen = p.namen();
    ASSERT_EQ(namen.size(), 2u);
    // Only the prefix is compared, which leaves the wording of the error open.
    EXPECT_TRUE(namen[0].starts_with("Fehler:")) << namen[0];
    EXPECT_EQ(namen[1], "Fertig");
}

} // namespace
