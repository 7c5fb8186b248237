// Click roads of the top bar: back, settings, update.
#include "gui/app_aufbau.hpp"
#include "gui/icons.hpp"
#include "gui/kopfleiste.hpp"
#include "zaehlkontext.hpp"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Drives the top bar without a real window. Targets come from the last frame drawn, so after a
// change to the app a test calls bild() before it looks one up.
struct Kopfleiste : ::testing::Test {
    AppAufbau a;
    std::vector<std::string> geraete_token;

    App& erstellen() {
        App& app = a.erstellen();
        // Records the token and sends no answer, so the busy text set by a click stays in place
        // for the checks.
        app.anbindung.geraete_abrufen_starten = [this](std::string token, Sender) {
            geraete_token.push_back(token);
        };
        a.bild(); // the top panel sizes itself to its content one frame late
        return app;
    }
    App& angemeldet() {
        // Must be set before the app is created, because the app takes its sign-in state from the
        // loaded data.
        a.gelesen.refresh_token = "rt-1";
        return erstellen();
    }
    // Only the version is filled in, as the button's label needs nothing else.
    void mit_update(App& app, const std::string& version = "0.3.0") {
        UpdateAngebot angebot;
        angebot.manifest.version = version;
        app.update = angebot;
    }
    bool klicken(const std::string& text) {
        return a.kopflos.klicken(text, [this] { a.app->zeichnen(); });
    }
    const Klickziel* ziel(const std::string& text) { return a.kopflos.ziele().finden(text); }
    // Targets are found by their text, so this has to match the drawn label exactly, icon and
    // space included.
    std::string update_knopf(const std::string& version = "0.3.0") {
        return std::string(ICON_PFEIL_HOCH) + " Update " + version;
    }
};

} // namespace

TEST_F(Kopfleiste, AbgemeldetOhneUpdateNurMarke) {
    erstellen();
    a.bild();
    EXPECT_FALSE(ziel(ICON_PFEIL_LINKS));
    EXPECT_FALSE(ziel(ICON_ZAHNRAD));
    EXPECT_FALSE(ziel(update_knopf()));
    EXPECT_TRUE(ziel("Mit VeltoID anmelden"));
}

TEST_F(Kopfleiste, ZahnradOeffnetEinstellungenUndLaedtGeraete) {
    App& app = angemeldet();
    app.fehlertext = "alt";
    a.bild();
    ASSERT_TRUE(klicken(ICON_ZAHNRAD));
    EXPECT_EQ(app.seite, Seite::Einstellungen);
    ASSERT_TRUE(app.seitenwechsel);
    // A positive direction leads into a page, a negative one back to the start page.
    EXPECT_EQ(app.seitenwechsel->richtung, 1.0f);
    EXPECT_EQ(app.beschaeftigt, "Lade Geräte …");
    EXPECT_FALSE(app.fehlertext);
    EXPECT_EQ(geraete_token, std::vector<std::string>{"rt-1"});
    // Only on the start page.
    a.bild();
    EXPECT_FALSE(ziel(ICON_ZAHNRAD));
}

TEST_F(Kopfleiste, ZahnradErsetztFremdeBeschaeftigung) {
    App& app = angemeldet();
    app.beschaeftigt = "Verbinde …";
    a.bild();
    ASSERT_TRUE(ziel(ICON_ZAHNRAD));
    // Unlike the sign-in button, the gear is not locked by a running job: its click replaces the
    // busy text and still starts exactly one fetch.
    EXPECT_TRUE(ziel(ICON_ZAHNRAD)->aktiv);
    ASSERT_TRUE(klicken(ICON_ZAHNRAD));
    EXPECT_EQ(app.beschaeftigt, "Lade Geräte …");
    EXPECT_EQ(geraete_token.size(), 1u);
}

TEST_F(Kopfleiste, ZurueckFuehrtZurStartseite) {
    for (Seite s : {Seite::Standortwahl, Seite::Einstellungen}) {
        App& app = angemeldet();
        app.seite = s;
        a.bild();
        ASSERT_TRUE(klicken(ICON_PFEIL_LINKS));
        EXPECT_EQ(app.seite, Seite::Start);
        ASSERT_TRUE(app.seitenwechsel);
        EXPECT_EQ(app.seitenwechsel->richtung, -1.0f);
        a.bild();
        EXPECT_FALSE(ziel(ICON_PFEIL_LINKS));
    }
}

TEST_F(Kopfleiste, UpdateKnopfAufJederSeiteAusserUpdate) {
    for (Seite s : {Seite::Start, Seite::Standortwahl, Seite::Einstellungen}) {
        SCOPED_TRACE(int(s));
        App& app = angemeldet();
        mit_update(app);
        app.seite = s;
        a.bild();
        // A failed click also shows that the button is missing on this page, so no separate lookup
        // is needed.
        ASSERT_TRUE(klicken(update_knopf()));
        EXPECT_EQ(app.seite, Seite::Update);
        ASSERT_TRUE(app.seitenwechsel);
        EXPECT_EQ(app.seitenwechsel->richtung, 1.0f);
        a.bild();
        EXPECT_FALSE(ziel(update_knopf()));
        EXPECT_FALSE(ziel(ICON_ZAHNRAD));
        EXPECT_TRUE(ziel(ICON_PFEIL_LINKS));
    }
}

TEST_F(Kopfleiste, ZahnradGanzRechtsUpdateLinksDavon) {
    App& app = angemeldet();
    mit_update(app);
    a.bild();
    a.bild(); // the auto-sized top panel settles on its second frame
    // Both pointers belong to the same frame; drawing between the two lookups would refill the
    // list behind the first.
    const Klickziel* zahnrad = ziel(ICON_ZAHNRAD);
    const Klickziel* update = ziel(update_knopf());
    ASSERT_TRUE(zahnrad && update);
    // The gear ends 16 points from the right edge of the 400 point wide window.
    EXPECT_NEAR(zahnrad->max.x, 400 - 16, 0.5);
    EXPECT_LT(update->max.x, zahnrad->min.x);
    // vertically centred on one row
    EXPECT_NEAR((zahnrad->min.y + zahnrad->max.y) / 2, (update->min.y + update->max.y) / 2, 0.5);
}

TEST_F(Kopfleiste, AbgemeldetUpdateUndZurueckZumWillkommen) {
    App& app = erstellen();
    // The offer does not depend on being signed in, so the Update page must be reachable from the
    // welcome screen and lead back to it.
    mit_update(app);
    a.bild();
    ASSERT_TRUE(klicken(update_knopf()));
    EXPECT_EQ(app.seite, Seite::Update);
    a.bild();
    EXPECT_FALSE(ziel("Mit VeltoID anmelden")); // the Update page, not the welcome screen
    ASSERT_TRUE(klicken(ICON_PFEIL_LINKS));
    a.bild();
    EXPECT_TRUE(ziel("Mit VeltoID anmelden"));
}

TEST_F(Kopfleiste, UpdateKnopfBittetAlleSechzigMillisekundenUmEinBild) {
    App& app = erstellen();
    auto plan = std::make_shared<Zaehlkontext>();
    app.kontext = plan;
    a.bild();
    // Without an offer there is no pulsing border, so nothing asks for this delay and an idle
    // window can sleep.
    EXPECT_EQ(plan->anzahl_nach(60ms), 0);
    mit_update(app);
    a.bild();
    // Two frames must give two requests: each frame that draws the button asks for the next one,
    // which keeps the pulse going just as long as the button is shown.
    a.bild();
    EXPECT_EQ(plan->anzahl_nach(60ms), 2);
}

TEST(UpdateKnopf, RandPulsiertZwischenNeunzigUndZweihundertzehn) {
    // The three values fit 150 + 60 × sin(2.2t). At t = π / 4.4 the angle is π / 2, which gives
    // 210; at three times that it is 3π / 2, which gives 90. One pulse takes about 2.9 s.
    EXPECT_EQ(update_rand_alpha(0), 150);
    EXPECT_EQ(update_rand_alpha(3.14159265 / 4.4), 210);    // sin = 1
    EXPECT_EQ(update_rand_alpha(3 * 3.14159265 / 4.4), 90); // sin = -1
}
