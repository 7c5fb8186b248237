// The settings page: account, options saved on change, devices with removal, sign-out.
#include "gui/icons.hpp"
#include "gui/seite_aufbau.hpp"
#include "gui/seite_einstellungen.hpp"

namespace {

// Label of the sign-out button as recorded: icon, two spaces, text.
const std::string ABMELDEN = std::string(ICON_ABMELDEN) + "  Abmelden";

// The remove buttons carry the device id in their label, which keeps the rows apart; a single
// space follows the icon here.
std::string entfernen(const std::string& id) {
    return std::string(ICON_ENTFERNEN) + " " + id;
}

Geraet geraet(std::string id) {
    Geraet g;
    g.id = std::move(id);
    g.name = "Laptop " + g.id;
    return g;
}
GeraetInfo info(std::string id) {
    GeraetInfo g;
    g.id = std::move(id);
    g.name = "Gerät " + g.id;
    return g;
}

struct Einstellungsseite : SeitenAufbau {
    App& oeffnen() {
        App& app = erstellen();
        app.seite = Seite::Einstellungen;
        bild();
        return app;
    }
    // Counts labels equal to the whole text, where zeigt accepts a part. This tells the row marker
    // "dieses Gerät" from longer labels that merely contain it.
    int anzahl(const std::string& text) {
        int n = 0;
        for (const std::string& t : a.kopflos.ziele().texte)
            n += t == text;
        return n;
    }
};

} // namespace

// Walks through the three states of the list: not loaded, filled, and loaded but empty. The
// heading says 0 in the first and the last, so only the text below tells them apart.
TEST_F(Einstellungsseite, GeraetelisteLaedtDannListeOderLeer) {
    App& app = oeffnen();
    EXPECT_TRUE(zeigt("Geräte (0)"));
    EXPECT_TRUE(zeigt("Wird geladen …"));
    a.senden(Nachricht::Geraete{{info("1"), info("2")}});
    bild();
    EXPECT_TRUE(zeigt("Geräte (2)"));
    EXPECT_TRUE(zeigt("Gerät 1"));
    EXPECT_TRUE(zeigt("Gerät 2"));
    EXPECT_TRUE(ziel(entfernen("1")));
    EXPECT_TRUE(ziel(entfernen("2")));
    EXPECT_FALSE(zeigt("Wird geladen …"));
    a.senden(Nachricht::Geraete{{}});
    bild();
    EXPECT_TRUE(zeigt("Geräte (0)"));
    EXPECT_TRUE(zeigt("Noch kein Gerät verbunden."));
    // After a sign-out the list is gone: the next opening loads again.
    app.geraeteliste.reset();
    bild();
    EXPECT_TRUE(zeigt("Wird geladen …"));
}

TEST_F(Einstellungsseite, KontoOhneNameUndGeraet) {
    App& app = oeffnen();
    // The list holds device 1 but no device is stored, so the row must not be marked as this one.
    app.geraeteliste = std::vector{info("1")};
    bild();
    EXPECT_TRUE(zeigt("VeltoID"));
    EXPECT_FALSE(zeigt("Dieses Gerät: "));
    EXPECT_EQ(anzahl("dieses Gerät"), 0);
    EXPECT_TRUE(zeigt("VeltoVPN 0.2.5 · VeltoSoftware"));
    EXPECT_TRUE(zeigt("Zero-Log: Weder der VPN-Server"));

    app.daten.name = "Erika";
    app.daten.geraet = geraet("1");
    bild();
    EXPECT_TRUE(zeigt("Erika"));
    EXPECT_TRUE(zeigt(std::string(ICON_GERAET) + "  Dieses Gerät: Laptop 1"));
    // Exactly one match: the account line above starts with a capital and goes on with the name,
    // so it does not count.
    EXPECT_EQ(anzahl("dieses Gerät"), 1);
}

TEST_F(Einstellungsseite, OptionenWerdenSofortGespeichert) {
    App& app = oeffnen();
    ASSERT_TRUE(app.daten.lan_erlauben);
    ASSERT_FALSE(app.daten.beim_start_verbinden);
    // Drops what creating the App and opening the page may have saved, so index 0 belongs to the
    // first click.
    a.gespeichert.clear();
    ASSERT_TRUE(klicken("Lokales Netz erlauben"));
    EXPECT_FALSE(app.daten.lan_erlauben);
    // The click spans three frames but saves once, so the option is written on the change and not
    // per frame.
    ASSERT_EQ(a.gespeichert.size(), 1u);
    EXPECT_FALSE(a.gespeichert[0].lan_erlauben);
    ASSERT_TRUE(klicken("Beim Start automatisch verbinden"));
    EXPECT_TRUE(app.daten.beim_start_verbinden);
    ASSERT_EQ(a.gespeichert.size(), 2u);
    EXPECT_TRUE(a.gespeichert[1].beim_start_verbinden);
    // Each save holds the complete data, so the second still carries the first change.
    EXPECT_FALSE(a.gespeichert[1].lan_erlauben);
    // Frames without a change write nothing.
    bild();
    EXPECT_EQ(a.gespeichert.size(), 2u);
}

TEST_F(Einstellungsseite, EntfernenStartetDenJobAuchWennBeschaeftigt) {
    App& app = oeffnen();
    app.daten.geraet = geraet("2");
    app.geraeteliste = std::vector{info("1"), info("2")};
    // Another job is marked as running: that blocks sign-out but must not block removing a device.
    app.beschaeftigt = "Lade Geräte …";
    app.fehlertext = "alt";
    bild();
    EXPECT_FALSE(ziel(ABMELDEN)->aktiv);
    EXPECT_TRUE(ziel(entfernen("1"))->aktiv);

    ASSERT_TRUE(klicken(entfernen("2")));
    ASSERT_EQ(loeschungen.size(), 1u);
    EXPECT_EQ(loeschungen[0].geraet_id, "2");
    EXPECT_TRUE(loeschungen[0].dieses_geraet);
    EXPECT_EQ(loeschungen[0].refresh_token, "rt-1");
    // The job gets a copy equal to the current data, so the click itself has not removed the
    // stored device from it.
    EXPECT_EQ(loeschungen[0].kopie, app.daten);
    EXPECT_EQ(app.beschaeftigt, "Entferne Gerät …");
    EXPECT_FALSE(app.fehlertext);

    // Clicks aim at positions from the last frame, so the moved rows have to be drawn once before
    // the next click.
    bild(); // the error frame is gone: the rows move up
    ASSERT_TRUE(klicken(entfernen("1")));
    ASSERT_EQ(loeschungen.size(), 2u);
    EXPECT_FALSE(loeschungen[1].dieses_geraet);

    // With no device stored no listed device is this one.
    app.daten.geraet.reset();
    bild();
    ASSERT_TRUE(klicken(entfernen("2")));
    ASSERT_EQ(loeschungen.size(), 3u);
    EXPECT_FALSE(loeschungen[2].dieses_geraet);
}

TEST_F(Einstellungsseite, EntfernenSperrtAbmeldenImSelbenBild) {
    App& app = oeffnen();
    app.geraeteliste = std::vector{info("1")};
    bild();
    EXPECT_TRUE(ziel(ABMELDEN)->aktiv);
    ASSERT_TRUE(klicken(entfernen("1")));
    // No frame is drawn between click and check. The frame that reports the click must itself draw
    // sign-out as inactive, so the button has to see the busy text set earlier in that same frame.
    EXPECT_FALSE(ziel(ABMELDEN)->aktiv);
    EXPECT_TRUE(app.beschaeftigt);
}

TEST_F(Einstellungsseite, OhneRefreshTokenEntferntNichts) {
    App& app = erstellen();
    // Has to come after erstellen, which puts a token in when there is none.
    app.daten.refresh_token.reset();
    app.geraeteliste = std::vector{info("1")};
    // Signed out the page area shows the welcome screen, so the page is drawn on its own here.
    auto seite = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 800));
        ImGui::Begin("seite");
        einstellungen_zeichnen(app);
        ImGui::End();
    };
    a.kopflos.bild(seite);
    // True only means that the button was found and clicked; the checks below show that nothing
    // was started.
    ASSERT_TRUE(a.kopflos.klicken(entfernen("1"), seite));
    EXPECT_TRUE(loeschungen.empty());
    EXPECT_FALSE(app.beschaeftigt);
}

TEST_F(Einstellungsseite, AbmeldenMitTokenUndGeraet) {
    App& app = oeffnen();
    app.daten.geraet = geraet("7");
    app.fehlertext = "alt";
    bild();
    ASSERT_TRUE(klicken(ABMELDEN));
    ASSERT_EQ(abmeldungen.size(), 1u);
    EXPECT_EQ(abmeldungen[0].refresh_token, "rt-1");
    EXPECT_EQ(abmeldungen[0].geraet, geraet("7"));
    EXPECT_EQ(app.beschaeftigt, "Melde ab …");
    EXPECT_FALSE(app.fehlertext);
    // Its own busy text disables it.
    bild();
    EXPECT_FALSE(ziel(ABMELDEN)->aktiv);
    // A disabled button is still recorded, so klicken succeeds; the unchanged count of 1 proves
    // that the click had no effect.
    ASSERT_TRUE(klicken(ABMELDEN));
    EXPECT_EQ(abmeldungen.size(), 1u);
}
