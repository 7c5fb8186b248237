// The welcome screen, error frame, busy line, emblem and top bar in the real window under Xvfb.
// The PNGs stay in the build folder for people to look at.
#include "gui/aufnahme.hpp"
#include "gui/emblem.hpp"
#include "gui/icons.hpp"

TEST(BildschirmSeiten, WillkommenMitLogo) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    Aufnahme a;
    ASSERT_TRUE(a.app);
    a.aufnehmen("bildschirm_willkommen.png");
    ImVec2 knopf = a.mitte("Mit VeltoID anmelden");
    const Klickziel* z = a.ziele.finden("Mit VeltoID anmelden");
    ASSERT_TRUE(z);
    EXPECT_NEAR(z->max.y - z->min.y, 52, 0.5);
    EXPECT_EQ(a.rgb(z->min.x + 20, knopf.y), 0xFF2137u); // highlighted fill
    // The Zero-Log card: 14 px below the button plus the item spacing on both sides.
    EXPECT_NE(a.rgb(200, z->max.y + 8 + 14 + 8 - 2), 0x0A0D21u);
    EXPECT_EQ(a.rgb(200, z->max.y + 8 + 14 + 8 + 4), 0x0A0D21u);
}

TEST(BildschirmSeiten, WillkommenOhneLogoMitEmblem) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    Aufnahme a(false);
    ASSERT_TRUE(a.app);
    a.aufnehmen("bildschirm_willkommen_emblem.png");
    const Klickziel* z = a.ziele.finden("Mit VeltoID anmelden");
    ASSERT_TRUE(z);
    // The emblem's area lies 36 px (plus spacing) below the central panel's top.
    float oben = z->min.y - 18 - 8 - 8 - ImGui::GetTextLineHeight() - 8 - 190;
    ImVec2 p(200, oben + 95);
    EXPECT_EQ(a.rgb(p.x, p.y - 38), 0x0A0D21u); // the dark core above the lock
    // Between the 58 and 72 px discs: red at 14 then at 28 over the panel.
    EXPECT_TRUE(aehnlich(a.rgb(p.x - 65, p.y), ueber(0xFF2137, 28, ueber(0xFF2137, 14, PANEL))));
}

TEST(BildschirmSeiten, FehlerrahmenUndArbeitszeile) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    Aufnahme a;
    ASSERT_TRUE(a.app);
    a.app->beschaeftigt = "Warte auf Anmeldung im Browser …";
    a.app->fehlertext = "Die Anmeldung ist fehlgeschlagen: Der Browser hat keine Antwort "
                        "geschickt, bitte versuche es noch einmal.";
    a.aufnehmen("bildschirm_fehler.png");
    ImVec2 schliessen = a.mitte("Schließen");
    // Inside the frame, left of the small button: #FF2137 at alpha 28 over the panel.
    EXPECT_TRUE(aehnlich(a.rgb(22, schliessen.y), ueber(0xFF2137, 28, PANEL), 1));
    // The sign-in button is drawn faded while the busy text is shown.
    ImVec2 knopf = a.mitte("Mit VeltoID anmelden");
    EXPECT_NE(a.rgb(30, knopf.y), 0xFF2137u);
}

TEST(BildschirmSeiten, EmblemInJedemZustand) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    Aufnahme a;
    ASSERT_TRUE(a.app);
    const std::uint32_t ziel[] = {0xFF2137, 0xF7B94A, 0x22F6C8, 0xF7B94A};
    for (std::uint8_t z = 0; z < 4; ++z) {
        SCOPED_TRACE(int(z));
        // Steady in the state: no fade running.
        a.app->emblem.zustand = z;
        Farbe c{std::uint8_t(ziel[z] >> 16), std::uint8_t(ziel[z] >> 8), std::uint8_t(ziel[z])};
        a.app->emblem.von = a.app->emblem.farbe = c;
        a.app->emblem.seit.reset();
        ImVec2 ecke;
        a.aufnehmen("bildschirm_emblem_" + std::to_string(z) + ".png", [&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(400, 800));
            ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(5 / 255.f, 6 / 255.f, 13 / 255.f, 1));
            ImGui::Begin("emblem", nullptr, ImGuiWindowFlags_NoDecoration);
            ecke = ImGui::GetCursorScreenPos();
            emblem_zeichnen(*a.app, z);
            ImGui::End();
            ImGui::PopStyleColor();
        });
        ImVec2 p(200, ecke.y + 95);
        EXPECT_TRUE(aehnlich(a.rgb(p.x - 46, p.y), ziel[z], 8)); // the 2 px outline
        EXPECT_EQ(a.rgb(p.x, p.y - 38), 0x0A0D21u);
    }
}

TEST(BildschirmSeiten, KopfleisteMitUndOhneUpdate) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    Aufnahme a(true, true);
    ASSERT_TRUE(a.app);
    a.aufnehmen("bildschirm_kopfleiste.png");
    EXPECT_TRUE(a.ziele.finden(ICON_ZAHNRAD));
    UpdateAngebot angebot;
    angebot.manifest.version = "0.3.0";
    a.app->update = angebot;
    a.aufnehmen("bildschirm_kopfleiste_update.png");
    std::string text = std::string(ICON_PFEIL_HOCH) + " Update 0.3.0";
    ASSERT_TRUE(a.ziele.finden(text));
    // A copy: the next recording refills the list.
    Klickziel z = *a.ziele.finden(text);
    EXPECT_EQ(a.rgb(z.min.x + 24, z.min.y + 4), 0xFF2137u);
    // On the Update page: the back button first in the row, neither of the two buttons.
    a.app->seite = Seite::Update;
    a.aufnehmen("bildschirm_kopfleiste_zurueck.png");
    const Klickziel* zurueck = a.ziele.finden(ICON_PFEIL_LINKS);
    ASSERT_TRUE(zurueck);
    EXPECT_NEAR(zurueck->min.x, 16, 0.5);
    EXPECT_FALSE(a.ziele.finden(ICON_ZAHNRAD));
    EXPECT_FALSE(a.ziele.finden(text));
    a.app->seite = Seite::Start;
    a.app->update.reset();
    a.aufnehmen("bildschirm_kopfleiste.png");
    EXPECT_EQ(a.rgb(z.min.x + 24, z.min.y + 4), 0x070818u);
}
