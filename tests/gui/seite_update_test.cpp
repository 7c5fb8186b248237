// The update page: offer, notes, install button with its reconnect flag, status line, "Später".
#include "gui/icons.hpp"
#include "gui/seite_aufbau.hpp"
#include "zaehlkontext.hpp"

using namespace std::chrono_literals;

namespace {

// Version and signature are fixed, so two calls with the same notes give equal offers. The install
// test relies on this when it compares the offer it gets back with a newly built one.
UpdateAngebot angebot(std::vector<std::string> neu) {
    UpdateAngebot u;
    u.manifest.version = "0.3.0";
    u.manifest.neu = std::move(neu);
    u.sig = "sig";
    return u;
}

// Opens the update page directly with an offer in place, and swaps in a context that counts the
// requested repaints.
struct Updateseite : SeitenAufbau {
    // Shared with the app, so the test can still read and clear the counts while the app writes to
    // them.
    std::shared_ptr<Zaehlkontext> plan = std::make_shared<Zaehlkontext>();
    // The context is replaced before the frame is drawn, so that the page's repaint requests end
    // up in plan. The page is set directly and not through a click, so the test brings about no
    // page change of its own.
    App& oeffnen(UpdateAngebot u) {
        App& app = erstellen();
        app.kontext = plan;
        app.update = std::move(u);
        app.seite = Seite::Update;
        bild();
        return app;
    }
};

} // namespace

TEST_F(Updateseite, AngebotUndHinweise) {
    App& app = oeffnen(angebot({"Schnellerer Aufbau", "Neue Standorte"}));
    EXPECT_TRUE(zeigt("Neue Version"));
    EXPECT_TRUE(zeigt("VeltoVPN 0.3.0"));
    EXPECT_TRUE(zeigt("du nutzt 0.2.5"));
    EXPECT_TRUE(zeigt("Was ist neu"));
    EXPECT_TRUE(zeigt("Schnellerer Aufbau"));
    EXPECT_TRUE(zeigt("Neue Standorte"));
    EXPECT_FALSE(zeigt("Verbesserungen und Fehlerbehebungen."));
    EXPECT_TRUE(zeigt(std::string(ICON_SCHILD) + "  Das Update ist digital signiert und wird vor "
                                                 "der Installation geprüft. Windows fragt"));
    EXPECT_TRUE(zeigt("VeltoVPN startet danach von selbst neu."));
    EXPECT_TRUE(ziel("Jetzt installieren"));
    EXPECT_TRUE(ziel("Später"));

    // An offer without notes: the general sentence has to fill the place of the list.
    app.update = angebot({});
    bild();
    EXPECT_TRUE(zeigt("Verbesserungen und Fehlerbehebungen."));
}

// The reconnect flag is taken from the state at the moment of the click. Connected and connecting
// set it; disconnected, locked and a missing service do not.
TEST_F(Updateseite, InstallierenMerktObDerTunnelStand) {
    const std::pair<std::optional<Zustand>, bool> faelle[] = {
        {Zustand::Verbunden, true}, {Zustand::Verbinde, true}, {Zustand::Getrennt, false},
        {Zustand::Gesperrt, false}, {std::nullopt, false},
    };
    for (auto [zustand, neu] : faelle) {
        SCOPED_TRACE(zustand ? zustand_name(*zustand) : "ohne Dienst");
        // The list belongs to the fixture and outlives a round, so the size check of one needs it
        // emptied first.
        installationen.clear();
        App& app = oeffnen(angebot({"x"}));
        status(zustand);
        // Another job's busy text does not disable the install button.
        app.beschaeftigt = "Verbinde …";
        bild();
        ASSERT_TRUE(ziel("Jetzt installieren"));
        EXPECT_TRUE(ziel("Jetzt installieren")->aktiv);
        ASSERT_TRUE(klicken("Jetzt installieren"));
        ASSERT_EQ(installationen.size(), 1u);
        EXPECT_EQ(installationen[0].neu_verbinden, neu);
        EXPECT_EQ(installationen[0].angebot, angebot({"x"}));
        EXPECT_EQ(app.update_status, "Lade das Update herunter …");
        // The installation reports through update_status and leaves the other job's busy text
        // alone.
        EXPECT_EQ(app.beschaeftigt, "Verbinde …");
    }
}

// While a status text is set it takes the place of both buttons, and each check of the repaint
// rate covers exactly one frame.
TEST_F(Updateseite, StatuszeileStattKnopfMitBildernAlle200ms) {
    App& app = oeffnen(angebot({}));
    ASSERT_TRUE(klicken("Jetzt installieren"));
    // Drops the requests of the frames before, so that the count below belongs to the next frame
    // alone.
    plan->leeren();
    bild();
    EXPECT_FALSE(ziel("Jetzt installieren"));
    EXPECT_FALSE(ziel("Später"));
    EXPECT_TRUE(zeigt("Lade das Update herunter …"));
    EXPECT_GE(plan->anzahl_nach(200ms), 1);

    a.senden(Nachricht::UpdateStatus{"Starte die Installation …"});
    bild();
    EXPECT_TRUE(zeigt("Starte die Installation …"));
    // A failed installation clears the status: the button is back.
    a.senden(Nachricht::Fehler{"Download fehlgeschlagen"});
    // The error message fills fehlertext; this empty status is what ends the status line.
    a.senden(Nachricht::UpdateStatus{std::nullopt});
    plan->leeren();
    bild();
    EXPECT_TRUE(ziel("Jetzt installieren"));
    // Without a status line there is nothing left to refresh, so the repaints every 200 ms have to
    // stop.
    EXPECT_EQ(plan->anzahl_nach(200ms), 0);
    EXPECT_EQ(app.fehlertext, "Download fehlgeschlagen");
    // Still the one from the click: neither the failure nor the returned button starts another.
    EXPECT_EQ(installationen.size(), 1u);
}

TEST_F(Updateseite, SpaeterZurueckZumStartMitAngebot) {
    App& app = oeffnen(angebot({}));
    ASSERT_TRUE(klicken("Später"));
    EXPECT_EQ(app.seite, Seite::Start);
    ASSERT_TRUE(app.seitenwechsel);
    EXPECT_EQ(app.seitenwechsel->richtung, -1.0f);
    // "Später" only leaves the page. The offer is kept, and the start page goes on showing it as a
    // button.
    EXPECT_TRUE(app.update);
    // Longer than the 220 ms of a page slide, so the next frame shows the start page at rest.
    a.jetzt += 1s;
    bild();
    EXPECT_TRUE(ziel(std::string(ICON_PFEIL_HOCH) + " Update 0.3.0"));
    EXPECT_TRUE(installationen.empty());
}
