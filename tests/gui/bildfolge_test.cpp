// What a frame changes is on screen in the next one, with no input and no outside repaint: the
// App in headless frames under the real loop's pacing, with the window's own repaint plan on
// the test clock.
#include "gui/icons.hpp"
#include "gui/seite_aufbau.hpp"
#include "gui/zeichenplan.hpp"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct Bildfolge : SeitenAufbau {
    std::shared_ptr<Zeichenplan> plan;

    App& oeffnen(std::vector<Server> server = {testserver("a", "DE"), testserver("b", "AT")},
                 bool beim_start_verbinden = false) {
        App& app = erstellen(std::move(server), beim_start_verbinden);
        plan = std::make_shared<Zeichenplan>(nullptr, [this] { return a.jetzt; });
        app.kontext = plan;
        a.kopflos.schleife_nachbilden(plan, [this] { return a.jetzt; });
        return app;
    }
    // Long enough for every fade and slide to end, then the frames the loop would draw until
    // it sleeps.
    void ruhe() {
        a.jetzt += 5s;
        bild();
        for (int i = 0; naechstes_bild(); ++i)
            ASSERT_LT(i, 100) << "the loop never comes to rest";
    }
    // A frame that the status poll or a timed job asks for, as they do after each result.
    bool bild_auf_anforderung() {
        plan->neu_zeichnen();
        return naechstes_bild();
    }
    bool naechstes_bild() {
        return a.kopflos.naechstes_bild([this] { a.app->zeichnen(); });
    }
    bool schnell_klicken(const std::string& text) {
        return a.kopflos.schnell_klicken(text, [this] { a.app->zeichnen(); });
    }
};

UpdateAngebot angebot() {
    UpdateAngebot u;
    u.manifest.version = "0.3.0";
    return u;
}

} // namespace

TEST_F(Bildfolge, VerbindenZeigtSofortDieArbeitszeileUndSperrtDenKnopf) {
    oeffnen();
    status(Zustand::Getrennt);
    ruhe();
    ASSERT_TRUE(schnell_klicken("Verbinden"));
    ASSERT_EQ(gestartet("verbinden_ausfuehren"), 1);
    ASSERT_TRUE(naechstes_bild());
    EXPECT_TRUE(zeigt("Verbinde …"));
    ASSERT_TRUE(ziel("Verbinden"));
    EXPECT_FALSE(ziel("Verbinden")->aktiv);
}

TEST_F(Bildfolge, TrennenZeigtSofortDieArbeitszeile) {
    oeffnen();
    status(Zustand::Verbunden);
    ruhe();
    ASSERT_TRUE(schnell_klicken("Trennen"));
    ASSERT_EQ(gestartet("trennen_anfordern"), 1);
    ASSERT_TRUE(naechstes_bild());
    EXPECT_TRUE(zeigt("Trenne …"));
    EXPECT_FALSE(ziel("Trennen")->aktiv);
}

TEST_F(Bildfolge, StandortwahlWaehrendDerVerbindungZeigtSofortDenStartMitGleitenUndArbeitszeile) {
    App& app = oeffnen();
    status(Zustand::Verbunden);
    app.seite = Seite::Standortwahl;
    ruhe();
    ASSERT_TRUE(zeigt("Standort wählen"));
    ASSERT_TRUE(schnell_klicken("Server b"));
    ASSERT_EQ(gestartet("verbinden_ausfuehren"), 1);
    ASSERT_TRUE(naechstes_bild());
    EXPECT_FALSE(zeigt("Standort wählen"));
    EXPECT_TRUE(zeigt("GESCHÜTZT"));
    EXPECT_TRUE(zeigt("AT  Server b"));
    EXPECT_TRUE(zeigt("Verbinde …"));
    // The slide back runs on by itself.
    a.jetzt += 16ms;
    EXPECT_TRUE(naechstes_bild());
}

TEST_F(Bildfolge, ZahnradZeigtSofortDieEinstellungen) {
    oeffnen();
    status(Zustand::Getrennt);
    ruhe();
    ASSERT_TRUE(schnell_klicken(ICON_ZAHNRAD));
    ASSERT_TRUE(naechstes_bild());
    EXPECT_TRUE(ziel("Lokales Netz erlauben"));
    EXPECT_TRUE(zeigt("Lade Geräte …"));
}

TEST_F(Bildfolge, VerbindenBeimStartZeigtSofortDieArbeitszeile) {
    oeffnen({testserver("a", "DE")}, true);
    ruhe(); // the service has not answered yet
    status(Zustand::Getrennt);
    ASSERT_TRUE(bild_auf_anforderung());
    ASSERT_EQ(gestartet("verbinden_ausfuehren"), 1);
    ASSERT_TRUE(naechstes_bild());
    EXPECT_TRUE(zeigt("Verbinde …"));
}

TEST_F(Bildfolge, WegfallendesAngebotZeigtSofortDenStart) {
    App& app = oeffnen();
    status(Zustand::Getrennt);
    app.update = angebot();
    app.seite = Seite::Update;
    ruhe();
    a.senden(Nachricht::UpdateVerfuegbar{std::nullopt});
    // The frame the check asks for finds no offer on the Update page and turns to Start.
    ASSERT_TRUE(bild_auf_anforderung());
    EXPECT_EQ(app.seite, Seite::Start);
    ASSERT_TRUE(naechstes_bild());
    EXPECT_TRUE(zeigt("UNGESCHÜTZT"));
}

TEST_F(Bildfolge, SchliessenDesFehlersZeigtSofortKeinenFehlerMehr) {
    App& app = oeffnen();
    status(Zustand::Getrennt);
    app.fehlertext = "Dienst nicht erreichbar";
    ruhe();
    ASSERT_TRUE(schnell_klicken("Schließen"));
    ASSERT_TRUE(naechstes_bild());
    EXPECT_FALSE(ziel("Schließen"));
}

// The other side: a frame that changes nothing asks for none, so the window idles between the
// status poll's frames on every page, signed in or not.
TEST_F(Bildfolge, EinBildOhneAenderungVerlangtKeinWeiteres) {
    struct Fall {
        const char* name;
        Seite seite;
        std::optional<Zustand> zustand;
        bool angemeldet = true;
    };
    const Fall faelle[] = {
        {"Start, getrennt", Seite::Start, Zustand::Getrennt},
        {"Start, verbunden", Seite::Start, Zustand::Verbunden},
        {"Start, kein Dienst", Seite::Start, std::nullopt},
        {"Standortwahl", Seite::Standortwahl, Zustand::Verbunden},
        {"Einstellungen", Seite::Einstellungen, Zustand::Getrennt},
        {"Update", Seite::Update, Zustand::Getrennt},
        {"Willkommen", Seite::Start, Zustand::Getrennt, false},
    };
    App& app = oeffnen();
    app.update = angebot();
    app.geraeteliste = std::vector<GeraetInfo>{};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.angemeldet)
            app.daten.refresh_token = "rt-1";
        else
            app.daten.refresh_token.reset();
        status(f.zustand);
        app.seite = f.seite;
        ruhe();
        for (int i = 0; i < 3; ++i) {
            a.jetzt += 1s;
            EXPECT_TRUE(bild_auf_anforderung());
            EXPECT_FALSE(naechstes_bild());
        }
    }
}
