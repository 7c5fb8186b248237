// The main area: busy line, error frame, welcome screen and the page slide.
#include "gui/app_aufbau.hpp"
#include "gui/emblem.hpp"
#include "zaehlkontext.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <imgui_internal.h>

using namespace std::chrono_literals;

namespace {

struct Hauptbereich : ::testing::Test {
    AppAufbau a;
    std::shared_ptr<Zaehlkontext> plan = std::make_shared<Zaehlkontext>();
    int anmeldungen = 0;

    App& erstellen(bool angemeldet) {
        if (angemeldet) a.gelesen.refresh_token = "rt-1";
        App& app = a.erstellen();
        app.kontext = plan;
        app.anbindung.anmeldung_starten = [this](Sender) { ++anmeldungen; };
        // The top panel sizes itself to its content one frame late; let it settle so the
        // recorded rectangles are where the next frame draws.
        a.bild();
        return app;
    }
    bool klicken(const std::string& text) {
        return a.kopflos.klicken(text, [this] { a.app->zeichnen(); });
    }
    const Klickziel* ziel(const std::string& text) { return a.kopflos.ziele().finden(text); }

    // The sliding page's child window of the last frame.
    ImGuiWindow* seitenfenster() {
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (w->Active && w->ParentWindow &&
                std::strcmp(w->ParentWindow->Name, "##mitte") == 0 &&
                std::strstr(w->Name, "##seite"))
                return w;
        return nullptr;
    }
};

} // namespace

TEST_F(Hauptbereich, AnmeldenStartetDenJobUndSperrtDenKnopf) {
    App& app = erstellen(false);
    app.fehlertext = "alt";
    a.bild();
    ASSERT_TRUE(ziel("Mit VeltoID anmelden"));
    EXPECT_TRUE(ziel("Mit VeltoID anmelden")->aktiv);
    ASSERT_TRUE(klicken("Mit VeltoID anmelden"));
    EXPECT_EQ(app.beschaeftigt, "Warte auf Anmeldung im Browser …");
    EXPECT_FALSE(app.fehlertext);
    EXPECT_EQ(anmeldungen, 1);
    // Its own busy text disables it as well: a second click starts nothing.
    a.bild();
    EXPECT_FALSE(ziel("Mit VeltoID anmelden")->aktiv);
    ASSERT_TRUE(klicken("Mit VeltoID anmelden"));
    EXPECT_EQ(anmeldungen, 1);
}

TEST_F(Hauptbereich, JedeBeschaeftigungSperrtDasAnmelden) {
    App& app = erstellen(false);
    for (const char* text : {"Verbinde …", "Trenne …", "Lade Geräte …"}) {
        app.beschaeftigt = text;
        a.bild();
        ASSERT_TRUE(ziel("Mit VeltoID anmelden"));
        EXPECT_FALSE(ziel("Mit VeltoID anmelden")->aktiv) << text;
    }
    app.beschaeftigt.reset();
    a.bild();
    EXPECT_TRUE(ziel("Mit VeltoID anmelden")->aktiv);
}

TEST_F(Hauptbereich, SchliessenLoeschtDenFehlerFuerDasNaechsteBild) {
    App& app = erstellen(true);
    app.beschaeftigt = "Verbinde …";
    app.fehlertext = "Der Dienst antwortet nicht.";
    a.bild();
    ASSERT_TRUE(ziel("Schließen"));
    ASSERT_TRUE(klicken("Schließen"));
    EXPECT_FALSE(app.fehlertext);
    // The frame of the click still drew the error frame with its button.
    EXPECT_TRUE(ziel("Schließen"));
    a.bild();
    EXPECT_FALSE(ziel("Schließen"));
    EXPECT_EQ(app.beschaeftigt, "Verbinde …");
}

TEST_F(Hauptbereich, SeitenwechselHalbDurchUndAmEnde) {
    for (float richtung : {1.0f, -1.0f}) {
        SCOPED_TRACE(richtung);
        App& app = erstellen(true);
        a.bild();
        ImGuiWindow* ruhe = seitenfenster();
        ASSERT_TRUE(ruhe);
        float ruhe_x = ruhe->Pos.x;

        plan->leeren();
        app.seitenwechsel = Seitenwechsel{a.jetzt - 110ms, richtung};
        a.bild();
        ImGuiWindow* w = seitenfenster();
        ASSERT_TRUE(w);
        // 42 × 0.125 = 5.25; the toolkit puts child windows on whole points.
        EXPECT_NEAR(w->Pos.x - ruhe_x, richtung * 5.25f, 1.0f);
        EXPECT_GT(w->Pos.x * richtung, ruhe_x * richtung);
        // Everything the page drew is cut at its resting rectangle.
        for (const ImDrawCmd& cmd : w->DrawList->CmdBuffer)
            if (cmd.ElemCount > 0) {
                EXPECT_GE(cmd.ClipRect.x, ruhe_x - 1e-3);
                EXPECT_LE(cmd.ClipRect.z, ruhe_x + ruhe->Size.x + 1e-3);
            }
        EXPECT_TRUE(app.seitenwechsel);
        EXPECT_GE(plan->sofort, 1);

        plan->leeren();
        a.jetzt += 110ms;
        a.bild();
        EXPECT_NEAR(seitenfenster()->Pos.x, ruhe_x, 1e-3);
        EXPECT_FALSE(app.seitenwechsel);
        EXPECT_EQ(plan->sofort, 0);
    }
}

TEST_F(Hauptbereich, SeiteBlendetMitDerDeckkraftEin) {
    App& app = erstellen(true);
    app.seitenwechsel = Seitenwechsel{a.jetzt - 110ms, 1.0f};
    a.bild();
    ImDrawData* d = a.kopflos.zeichnung();
    // The heading is #F6F7FB; at opacity 0.875 its vertices carry alpha 223.
    bool gefunden = false;
    for (int l = 0; l < d->CmdListsCount; ++l)
        for (const ImDrawVert& v : d->CmdLists[l]->VtxBuffer)
            if ((v.col & 0x00FFFFFF) == (IM_COL32(0xF6, 0xF7, 0xFB, 0) & 0x00FFFFFF) &&
                (v.col >> IM_COL32_A_SHIFT) == 223)
                gefunden = true;
    EXPECT_TRUE(gefunden);
}

TEST_F(Hauptbereich, UpdateSeiteOhneAngebotGehtZurueckZumStart) {
    App& app = erstellen(true);
    app.seite = Seite::Update;
    a.bild();
    EXPECT_EQ(app.seite, Seite::Start);
    ASSERT_TRUE(app.seitenwechsel);
    EXPECT_EQ(app.seitenwechsel->richtung, -1.0f);
}

TEST_F(Hauptbereich, WillkommenOhneLogoZeigtDasEmblem) {
    a.mit_logo = false;
    App& app = erstellen(false);
    a.bild();
    EXPECT_EQ(app.emblem.zustand, 0);
    EXPECT_EQ(plan->anzahl_nach(16ms), 0); // steady Getrennt asks for no frames
    // Coming from a protected start page: the emblem fades back to red and keeps frames coming.
    app.emblem.zustand = 2;
    app.emblem.farbe = app.emblem.von = Farbe{0x22, 0xF6, 0xC8, 255};
    a.bild();
    EXPECT_EQ(app.emblem.zustand, 0);
    EXPECT_EQ(plan->anzahl_nach(16ms), 1);
    a.jetzt += 350ms;
    a.bild();
    EXPECT_EQ(app.emblem.farbe.r, 227); // 34 + 0.875 × (255 − 34) = 227.375
}

TEST_F(Hauptbereich, SeiteBeginntUnterArbeitszeileUndFehlerrahmen) {
    App& app = erstellen(true);
    app.beschaeftigt = "Verbinde …";
    app.fehlertext = "Der Dienst antwortet nicht.";
    a.bild();
    const Klickziel* schliessen = ziel("Schließen");
    ASSERT_TRUE(schliessen);
    ImGuiWindow* seite = seitenfenster();
    ASSERT_TRUE(seite);
    // The page never covers the error frame (and so never hides its button).
    EXPECT_GT(seite->Pos.y, schliessen->max.y);
}

TEST_F(Hauptbereich, NachDerAnmeldungDieStartseite) {
    App& app = erstellen(false);
    app.anbindung.anmeldung_starten = [](Sender s) {
        s.senden(Nachricht::Angemeldet{"rt-neu", "Erika"});
        s.senden(Nachricht::Fertig{});
    };
    a.bild();
    ASSERT_TRUE(klicken("Mit VeltoID anmelden"));
    a.bild(); // drains both messages before drawing
    EXPECT_EQ(app.daten.refresh_token, "rt-neu");
    EXPECT_FALSE(app.beschaeftigt);
    EXPECT_FALSE(ziel("Mit VeltoID anmelden"));
    EXPECT_TRUE(seitenfenster());
    EXPECT_EQ(app.seite, Seite::Start);
}

TEST_F(Hauptbereich, EmblemImAppVonGetrenntNachVerbunden) {
    App& app = erstellen(true);
    auto bild = [&] {
        a.kopflos.bild([&] {
            ImGui::Begin("##emblem");
            emblem_zeichnen(app, 2);
            ImGui::End();
        });
    };
    bild();
    EXPECT_EQ(app.emblem.seit, a.jetzt);
    EXPECT_EQ(plan->anzahl_nach(16ms), 1);
    a.app->jetzt = a.jetzt += 350ms; // the App's frame time, as App::zeichnen would set it
    bild();
    EXPECT_EQ(app.emblem.farbe, (Farbe{62, 219, 182, 255}));
    a.app->jetzt = a.jetzt += 350ms;
    plan->leeren();
    bild();
    bild();
    EXPECT_EQ(app.emblem.farbe, (Farbe{0x22, 0xF6, 0xC8, 255}));
    EXPECT_EQ(plan->anzahl_nach(16ms), 0); // steady: no frames asked for
}
