// The status poll against a stand-in service, and against a stranger on the service's port.
#include "jobs/status_abfrage.hpp"
#include "jobs/trennen.hpp"
#include "kanal/fertig_meldung.hpp"
#include "konto/jobwelt.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include "attrappen/fremder_lauscher.hpp"
#endif

namespace {

using jobtest::Dienstaufbau;
using jobtest::Protokoll;
using Namen = std::vector<std::string>;

TEST(Statusabfrage, SpiegelFolgtDemDienst) {
    auto spiegel = status_spiegel_erstellen();
    EXPECT_FALSE(status_spiegel_lesen(spiegel));
    auto kontext = std::make_shared<Zaehlkontext>();
    Einstellungen e;
    {
        Dienstaufbau a;
        Status s;
        s.zustand = Zustand::Verbunden;
        s.version = "0.2.5";
        a.dienst.antwort_setzen(s);
        e = a.e;
        status_einmal_abfragen(spiegel, kontext, e);
        ASSERT_TRUE(status_spiegel_lesen(spiegel));
        EXPECT_EQ(status_spiegel_lesen(spiegel)->zustand, Zustand::Verbunden);
        EXPECT_EQ(a.protokoll.namen(), (Namen{"dienst:status"}));
    }
    // The service has gone: absent, and the window still gets its frame.
    status_einmal_abfragen(spiegel, kontext, e);
    EXPECT_FALSE(status_spiegel_lesen(spiegel));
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
    status_spiegel_setzen(spiegel, Status{});
    auto kontext = std::make_shared<Zaehlkontext>();
    status_einmal_abfragen(spiegel, kontext, e);
    EXPECT_FALSE(status_spiegel_lesen(spiegel));
    EXPECT_EQ(kontext->sofort, 1);
    EXPECT_EQ(fremd.naechste_verbindung(), 0L);

    Protokoll p;
    mit_fertig(p.sender, [&] { trennen_anfordern(p.sender, e); });
    EXPECT_EQ(p.namen(), (Namen{"Fehler:Dienst nicht erreichbar", "Fertig"}));
    EXPECT_EQ(fremd.naechste_verbindung(), 0L);
}
#endif

} // namespace
