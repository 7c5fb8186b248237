// Each page in a typical state in the real window under Xvfb; the PNGs stay in the build folder.
#include "gui/aufnahme.hpp"
#include "gui/icons.hpp"
#include "gui/seite_aufbau.hpp"

namespace {

// Signed in with three servers in two lands; no job leaves the test.
struct Seitenfoto : Aufnahme {
    Seitenfoto() : Aufnahme(true, true) {
        // Without an App there is nothing to fill in; each test asserts f.app before going on.
        if (!app) return;
        Anbindung& a = app->anbindung;
        // Empty starts: a page may request a job, but no work begins and no answer arrives, so the
        // picture stays as set up.
        a.latenzen_starten = [](Sender, Messziele, Kontextgriff) {};
        a.verbinden_starten = [](Daten, Sender) {};
        a.trennen_starten = [](Sender) {};
        a.dienst_einrichten_starten = [](Sender) {};
        a.geraet_loeschen_starten = [](Daten, std::string, std::string, bool, Sender) {};
        a.abmelden_starten = [](std::optional<std::string>, std::optional<Geraet>, Sender) {};
        a.update_installieren_starten = [](UpdateAngebot, Sender, bool) {};
        app->daten.name = "Erika Mustermann";
        app->daten.server = {testserver("fra", "DE"), testserver("ber", "DE", "normal"),
                             testserver("vie", "AT")};
        // The second server, so the marked row differs from the first one, which counts as chosen
        // when no server_id is set.
        app->daten.server_id = "ber";
        app->latenzen["fra"] = Messung{18, 0};
        app->latenzen["ber"] = Messung{64, 0};
        // One server without a reading, so the pictures also cover a row that has no latency to
        // show.
        app->latenzen["vie"] = std::nullopt;
        // Both times are the same instant, so the readings above are of age zero when the page is
        // drawn.
        app->letzte_messung = app->jetzt = app->anbindung.uhr();
    }
    void zustand(Zustand z, std::uint32_t farbe) {
        Status s;
        s.zustand = z;
        s.empfangen = 48'213'377;
        s.gesendet = 3'120'044;
        s.endpoint = "198.51.100.4:51820";
        status_spiegel_setzen(app->status_spiegel, s);
        // Steady in the state: no fade running.
        app->emblem.zustand = static_cast<std::uint8_t>(z);
        // Splits 0xRRGGBB into bytes: 0x22F6C8 becomes 0x22, 0xF6 and 0xC8, the casts cutting off
        // the higher bits. Setting von and farbe alike leaves nothing to blend between.
        app->emblem.von = app->emblem.farbe =
            Farbe{std::uint8_t(farbe >> 16), std::uint8_t(farbe >> 8), std::uint8_t(farbe)};
        app->start_geprueft = true;
    }
    // A point inside a recorded item, `dx` points right of its left edge, at half its height.
    std::uint32_t links_in(const std::string& text, float dx) {
        const Klickziel* z = ziele.finden(text);
        EXPECT_TRUE(z) << text;
        // EXPECT_TRUE reports the missing label but carries on, so the null pointer needs its own
        // way out.
        if (!z) return 0;
        // dx has to land on bare background; a glyph at that point would return the text colour
        // instead.
        return rgb(z->min.x + dx, (z->min.y + z->max.y) / 2);
    }
};

} // namespace

TEST(BildschirmSeite, StartGeschuetzt) {
    // Without a display the window cannot open, so the test is skipped rather than failed.
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    Seitenfoto f;
    ASSERT_TRUE(f.app);
    f.zustand(Zustand::Verbunden, 0x22F6C8);
    f.aufnehmen("seite_start.png");
    // The main button in its plain look, the location row in its card.
    EXPECT_EQ(f.links_in("Trennen", 20), 0x0A0D21u);
    EXPECT_EQ(f.links_in("Standort", 6), 0x0A0D21u);
    const Klickziel* trennen = f.ziele.finden("Trennen");
    ASSERT_TRUE(trennen);
    EXPECT_NEAR(trennen->max.y - trennen->min.y, 52, 0.5);
    const Klickziel* standort = f.ziele.finden("Standort");
    ASSERT_TRUE(standort);
    // Smaller y is higher up: the location row sits above the main button.
    EXPECT_LT(standort->min.y, trennen->min.y);
}

TEST(BildschirmSeite, StartOhneDienst) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    Seitenfoto f;
    ASSERT_TRUE(f.app);
    // zustand() is not called here, so no service status is set and the page offers to set the
    // service up.
    f.aufnehmen("seite_start_ohne_dienst.png");
    EXPECT_EQ(f.links_in("Dienst einrichten", 5), 0xFF2137u);
}

TEST(BildschirmSeite, StandortwahlMitGewaehltemServer) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    Seitenfoto f;
    ASSERT_TRUE(f.app);
    f.zustand(Zustand::Getrennt, 0xFF2137);
    f.app->seite = Seite::Standortwahl;
    f.aufnehmen("seite_standortwahl.png");
    EXPECT_EQ(f.links_in("Server ber", 6), 0x10132Cu); // chosen
    EXPECT_EQ(f.links_in("Server fra", 6), 0x0A0D21u);
    EXPECT_EQ(f.links_in("Server vie", 6), 0x0A0D21u);
    // The chosen row's border in the accent colour, on its left edge.
    const Klickziel* z = f.ziele.finden("Server ber");
    ASSERT_TRUE(z);
    // Half a point inside the left edge hits the thin border itself, while links_in at 6 points
    // hits the fill. The tolerance of 60 allows for the border blending with its surroundings.
    EXPECT_TRUE(aehnlich(f.rgb(z->min.x + 0.5f, (z->min.y + z->max.y) / 2), 0xFF2137, 60));
}

TEST(BildschirmSeite, EinstellungenMitGeraeten) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    Seitenfoto f;
    ASSERT_TRUE(f.app);
    Geraet g;
    g.id = "g1";
    g.name = "Arbeitslaptop";
    // Has the same id as the first list entry below, so one row is this device and the other, g2,
    // is not.
    f.app->daten.geraet = g;
    GeraetInfo a{"g1", "Arbeitslaptop", "", "", ""};
    GeraetInfo b{"g2", "Handy", "", "", ""};
    f.app->geraeteliste = std::vector{a, b};
    f.app->seite = Seite::Einstellungen;
    f.aufnehmen("seite_einstellungen.png");
    // The recorded label includes the icon and both spaces, so the lookup has to build the same
    // string.
    const std::string abmelden = std::string(ICON_ABMELDEN) + "  Abmelden";
    EXPECT_EQ(f.links_in(abmelden, 20), 0x0A0D21u);
    const Klickziel* knopf = f.ziele.finden(abmelden);
    ASSERT_TRUE(knopf);
    EXPECT_NEAR(knopf->max.y - knopf->min.y, 40, 0.5);
    // The remove buttons sit at the right end of the device card.
    const Klickziel* weg = f.ziele.finden(std::string(ICON_ENTFERNEN) + " g2");
    ASSERT_TRUE(weg);
    EXPECT_GT(weg->min.x, 300);
}

TEST(BildschirmSeite, UpdateAngebot) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    Seitenfoto f;
    ASSERT_TRUE(f.app);
    UpdateAngebot u;
    u.manifest.version = "0.3.0";
    // One short note and one too long for a line, so the picture covers both the plain and the
    // wrapped case.
    u.manifest.neu = {"Schnellerer Verbindungsaufbau",
                      "Ein sehr langer Hinweis, der nicht in eine Zeile passt und deshalb unter "
                      "seinem Haken umbricht, statt die Seite breiter zu machen."};
    f.app->update = u;
    f.app->seite = Seite::Update;
    f.aufnehmen("seite_update.png");
    EXPECT_EQ(f.links_in("Jetzt installieren", 20), 0xFF2137u);
    EXPECT_EQ(f.links_in("Später", 20), 0x0A0D21u);
    const Klickziel* spaeter = f.ziele.finden("Später");
    ASSERT_TRUE(spaeter);
    // The full page width less a margin of 18 on both sides: 400 - 36 = 364 points. A page widened
    // by the long note would show up here.
    EXPECT_NEAR(spaeter->max.x - spaeter->min.x, 400 - 2 * 18, 1.0);
}
