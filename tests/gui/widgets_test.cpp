/*
 * Tests the widgets on two levels. Functions that only choose text, colour and number of bars are
 * compared with tables. Widgets that draw run in a headless ImGui context: a lambda builds one
 * frame, and Kopflos then offers its click targets by label and its vertices for a search by
 * colour. A target has to be drawn once before it can be looked up or clicked, and klicken gets
 * the same lambda so that it can draw the frames of the click.
 */
#include "gui/kopflos.hpp"
#include "gui/stil.hpp"
#include "gui/widgets.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <imgui_internal.h>

namespace {

constexpr Farbe ROT = farbe_hex(0xFF3E4B);
constexpr Farbe GELB = farbe_hex(0xF7B94A);
constexpr Farbe GRUEN = farbe_hex(0x22F6C8);
constexpr Farbe STUMM = farbe_hex(0x7C86A3); // not measured, no answer, an ordinary server

// One row of the bar table: measured time and loss in percent, then the expected number and colour
// of the bars.
struct Fall {
    std::uint32_t ms, verlust;
    int balken;
    Farbe farbe;
};

// How many vertices of the last frame have this colour.
int gezeichnet_mit(Kopflos& k, Farbe farbe) {
    // The colour has to match in all four channels, alpha included, so the transparent vertices of
    // anti-aliased edges do not count.
    return ausdehnung(k.zeichnung(), IM_COL32(farbe.r, farbe.g, farbe.b, farbe.a)).ecken;
}
bool gezeichnet(Kopflos& k, Farbe farbe) {
    return gezeichnet_mit(k, farbe) > 0;
}

} // namespace

// The time gives 5 bars up to 20 ms, 4 up to 40, 3 up to 70, 2 up to 120, else 1. A loss of 20 %
// or more takes one away, but never the last. The colour follows the final count: 50 ms with 25 %
// loss has 3 bars, loses one and turns red at 2.
TEST(Latenz, BalkenTabelle) {
    const Fall faelle[] = {
        {0, 0, 5, GRUEN},   {20, 0, 5, GRUEN}, {21, 0, 4, GRUEN},  {40, 0, 4, GRUEN},
        {41, 0, 3, GELB},   {70, 0, 3, GELB},  {71, 0, 2, ROT},    {120, 0, 2, ROT},
        {121, 0, 1, ROT},   {5000, 0, 1, ROT}, {10, 20, 4, GRUEN}, {10, 19, 5, GRUEN},
        {200, 100, 1, ROT}, {50, 25, 2, ROT},  {30, 20, 3, GELB},  {4294967295u, 0, 1, ROT},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.ms) + " ms, " + std::to_string(f.verlust) + " %");
        LatenzBild b = latenz_bild(std::optional<Messung>{Messung{f.ms, f.verlust}});
        EXPECT_EQ(b.balken, f.balken);
        EXPECT_EQ(b.balken_farbe, f.farbe);
        EXPECT_EQ(b.text, std::to_string(f.ms) + " ms");
        // The label keeps the plain text colour however bad the value is; only the bars are rated.
        EXPECT_EQ(b.text_farbe, farbe_hex(0xB5BDD3));
    }
}

TEST(Latenz, OhneMessungUndOhneAntwort) {
    // Two kinds of empty are told apart. A bare nullopt means not measured yet, an empty
    // optional<Messung> means measured without an answer. The calls spell out their types for that
    // reason; shortening the second to nullopt would turn it into the first.
    LatenzBild offen = latenz_bild(std::nullopt);
    EXPECT_EQ(offen.text, "…");
    EXPECT_EQ(offen.balken, 0);
    EXPECT_EQ(offen.text_farbe, STUMM);
    LatenzBild stumm = latenz_bild(std::optional<Messung>{});
    EXPECT_EQ(stumm.text, "–");
    EXPECT_EQ(stumm.balken, 0);
    EXPECT_EQ(stumm.text_farbe, STUMM);
}

TEST(Abzeichen, NurGenauHighspeedIstHighspeed) {
    EXPECT_STREQ(abzeichen_bild("highspeed").text, "HIGHSPEED");
    EXPECT_EQ(abzeichen_bild("highspeed").farbe, GRUEN);
    // The comparison is exact: other capitals, an empty string or one trailing blank already make
    // it an ordinary server.
    for (const char* typ : {"Highspeed", "HIGHSPEED", "", "normal", "highspeed "}) {
        SCOPED_TRACE(typ);
        EXPECT_STREQ(abzeichen_bild(typ).text, "NORMAL");
        EXPECT_EQ(abzeichen_bild(typ).farbe, STUMM);
    }
}

TEST(Latenz, BalkenSitzenImFeldVonFuenfundzwanzigMalVierzehn) {
    // Anti-aliasing puts the opaque vertices half a pixel inside the shape's edge.
    constexpr float AA = 0.51f;
    Kopflos k(ImVec2(400, 600));
    ImVec2 ecke;
    k.bild([&] {
        probefenster(400, [&] {
            // The cursor is read before drawing, because it marks the top left corner of the
            // indicator and moves on afterwards.
            ecke = ImGui::GetCursorScreenPos();
            latenz_anzeigen(std::optional<Messung>{Messung{70, 0}});
        });
    });
    // Three amber bars from the left, the two tallest unlit.
    Ausdehnung gelb = ausdehnung(k.zeichnung(), IM_COL32(0xF7, 0xB9, 0x4A, 255));
    ASSERT_GT(gelb.ecken, 0);
    EXPECT_NEAR(gelb.min.x, ecke.x, AA);
    // Bars stand 5 px apart and are 3.2 px wide, so the third covers 10 to 13.2.
    EXPECT_NEAR(gelb.max.x, ecke.x + 10 + 3.2f, AA);
    EXPECT_NEAR(gelb.max.y, ecke.y + 14, AA);
    EXPECT_NEAR(gelb.min.y, ecke.y + 14 - 9, AA);
    Ausdehnung aus = ausdehnung(k.zeichnung(), IM_COL32(0x7C, 0x86, 0xA3, 60));
    EXPECT_NEAR(aus.min.x, ecke.x + 15, AA);
    EXPECT_NEAR(aus.max.x, ecke.x + 23.2f, AA);
    EXPECT_NEAR(aus.min.y, ecke.y, AA);
}

// A page slide and a disabled scope fade the whole indicator by their opacity, the label as much
// as the bars.
TEST(Latenz, BeschriftungVerblasstEinmal) {
    // Hides the Fall of the bar table inside this test.
    struct Fall {
        const char* name;
        bool gesperrt;
        float deckkraft;
    };
    // The 0.6 is not handed to the toolkit in the locked case; it has to agree with the
    // DisabledAlpha of the style in force.
    const Fall faelle[] = {{"Seitenwechsel", false, 0.8f}, {"gesperrt", true, 0.6f}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Kopflos k(ImVec2(400, 600));
        k.bild([&] {
            probefenster(400, [&] {
                if (f.gesperrt)
                    ImGui::BeginDisabled();
                else
                    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, f.deckkraft);
                latenz_anzeigen(std::optional<Messung>{Messung{70, 0}});
                // Begin and push each need their own counterpart, so this branch must mirror the
                // one above.
                if (f.gesperrt)
                    ImGui::EndDisabled();
                else
                    ImGui::PopStyleVar();
            });
        });
        // 0.8 gives 204 and 0.6 gives 153. Applying the opacity twice would give 0.64 × 255 ≈ 163,
        // and the exact colour search would find nothing.
        const auto alpha = std::uint8_t(std::lround(255 * f.deckkraft));
        EXPECT_GT(gezeichnet_mit(k, mit_alpha(GELB, alpha)), 0) << "lit bars";
        EXPECT_GT(gezeichnet_mit(k, mit_alpha(farbe_hex(0xB5BDD3), alpha)), 0) << "label";
    }
}

TEST(Knopf, VolleBreiteUndZweiundfuenfzigHoch) {
    Kopflos k(ImVec2(400, 600));
    for (float breite : {400.0f, 200.0f}) {
        k.bild([&] { probefenster(breite, [] { knopf_zeichnen("Verbinden", true, true); }); });
        const Klickziel* z = k.ziele().finden("Verbinden");
        ASSERT_TRUE(z);
        // The button fills what the window's padding leaves free on both sides, so its width
        // follows the window.
        float frei = breite - 2 * ImGui::GetStyle().WindowPadding.x;
        EXPECT_FLOAT_EQ(z->max.x - z->min.x, frei);
        EXPECT_FLOAT_EQ(z->max.y - z->min.y, 52);
    }
}

TEST(Knopf, KlickNurWennAktiv) {
    Kopflos k(ImVec2(400, 600));
    for (bool aktiv : {true, false}) {
        int klicks = 0;
        // One lambda serves both the first frame and the click, so klicks covers every frame of
        // the round.
        auto bild = [&] {
            probefenster(400, [&] {
                if (knopf_zeichnen("Mit VeltoID anmelden", true, aktiv)) ++klicks;
                // what follows the button is not disabled with it
                if (ImGui::Button("danach")) ++klicks;
            });
        };
        k.bild(bild);
        // A disabled button is still listed as a target, only marked inactive.
        EXPECT_EQ(k.ziele().finden("Mit VeltoID anmelden")->aktiv, aktiv);
        ASSERT_TRUE(k.klicken("Mit VeltoID anmelden", bild));
        EXPECT_EQ(klicks, aktiv ? 1 : 0);
    }
}

// Gives the button the keyboard focus in one frame, presses activate in the next and releases it
// in the third. An active button must answer exactly once over all three, a disabled one not at
// all.
TEST(Knopf, TastaturLoestAusAusserGesperrt) {
    Kopflos k(ImVec2(400, 600));
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    io.KeyMap[ImGuiKey_Space] = 32; // the backend maps it; keyboard navigation needs it
    for (bool aktiv : {true, false}) {
        int klicks = 0;
        ImGuiID id = 0;
        bool fokus = true;
        auto bild = [&] {
            probefenster(400, [&] {
                // Has to be taken inside the window, because ImGui mixes the window's own ID into
                // the result.
                id = ImGui::GetID("Verbinden");
                if (fokus) {
                    // As if the user had tabbed onto the button.
                    ImGui::FocusWindow(ImGui::GetCurrentWindow());
                    ImGui::SetFocusID(id, ImGui::GetCurrentWindow());
                    // ImGui ignores the activate input while the focus highlight is switched off,
                    // so focus alone would not be enough.
                    ImGui::GetCurrentContext()->NavDisableHighlight = false;
                }
                if (knopf_zeichnen("Verbinden", true, aktiv)) ++klicks;
            });
        };
        k.bild(bild);
        // The later frames must live from the focus already given, not from setting it anew.
        fokus = false;
        // Space or Enter, as the backend hands them to the toolkit's navigation.
        ImGui::GetIO().NavInputs[ImGuiNavInput_Activate] = 1.0f;
        k.bild(bild);
        ImGui::GetIO().NavInputs[ImGuiNavInput_Activate] = 0.0f;
        // A frame after the release, so that a second reaction to the same key press would be
        // counted too.
        k.bild(bild);
        EXPECT_EQ(klicks, aktiv ? 1 : 0) << aktiv;
    }
}

TEST(Zustandsknopf, HatInteraktiveHoeheUndWirdGefunden) {
    Kopflos k;
    int klicks = 0;
    auto bild = [&] {
        ImGui::Begin("probe");
        // ImGui shows only the part before "##" and uses the rest for the ID; the target is found
        // below by the visible part.
        if (zustandsknopf("Dienst einrichten##dienst")) ++klicks;
        ImGui::End();
    };
    k.bild(bild);
    const Klickziel* z = k.ziele().finden("Dienst einrichten");
    ASSERT_TRUE(z);
    EXPECT_FLOAT_EQ(z->max.y - z->min.y, thema::INTERAKTIV_HOEHE);
    EXPECT_TRUE(k.klicken("Dienst einrichten", bild));
    EXPECT_EQ(klicks, 1);
}

TEST(Zustandsknopf, GedruecktZeigtDenAkzentAlsRand) {
    Kopflos k;
    // Both flags start at the value that would fail, so each has to be overwritten by a real
    // observation.
    bool gedrueckt_gesehen = false, in_ruhe_akzent = true;
    auto bild = [&] {
        ImGui::Begin("probe");
        zustandsknopf("Trennen");
        ImGui::End();
    };
    k.bild(bild);
    // ImGui hides a new window without a set size for its first frame, so only the second one
    // shows how the button looks at rest.
    k.bild(bild);
    in_ruhe_akzent = gezeichnet(k, thema::GEDRUECKT.rand);
    // Press and hold: the frame in which the button is active draws the accent border.
    const Klickziel* z = k.ziele().finden("Trennen");
    ASSERT_TRUE(z);
    ImVec2 mitte((z->min.x + z->max.x) / 2, (z->min.y + z->max.y) / 2);
    // The pointer first rests on the button for a frame without a press, so that the press lands
    // on an item already hovered.
    k.zeiger(mitte, false);
    k.bild(bild);
    k.zeiger(mitte, true);
    k.bild(bild);
    k.bild(bild);
    gedrueckt_gesehen = gezeichnet(k, thema::GEDRUECKT.rand);
    EXPECT_FALSE(in_ruhe_akzent);
    EXPECT_TRUE(gedrueckt_gesehen);
}

TEST(Haekchen, SchaltetUm) {
    Kopflos k;
    bool lan = true;
    int geaendert = 0;
    auto bild = [&] {
        ImGui::Begin("probe");
        // Reports only the change and not the current value, so the count over the drawing and
        // click frames has to be one.
        if (haekchen("Lokales Netz erlauben", &lan)) ++geaendert;
        ImGui::End();
    };
    k.bild(bild);
    ASSERT_TRUE(k.klicken("Lokales Netz erlauben", bild));
    EXPECT_FALSE(lan);
    EXPECT_EQ(geaendert, 1);
}
