/*
 * Draws the button, the latency bars and the emblem in a headless ImGui frame and checks geometry
 * and clicks instead of comparing pictures. Button tests look up the click target by its label.
 * The other two search the finished frame's vertices for an exact colour and compare the bounding
 * box with a position noted inside the frame lambda just before the widget drew. This works as
 * long as the shapes to be told apart differ in colour or alpha.
 */
#include "gui/emblem_malen.hpp"
#include "gui/knopf.hpp"
#include "gui/kopflos.hpp"
#include "gui/latenz.hpp"
#include "gui/schriften.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <imgui_internal.h>

namespace {

// One window covering the display, as the central panel would be, with `breite` of free width.
void fenster(float breite, const std::function<void()>& inhalt) {
    // Position and size apply to the next Begin only, so they have to stand directly before it.
    // With the size set, the content is laid out at the right width from the first frame.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(breite, 600));
    // Without decoration there is no title bar and no scrollbar that could take away from the free
    // width.
    ImGui::Begin("##test", nullptr, ImGuiWindowFlags_NoDecoration);
    inhalt();
    ImGui::End();
}

} // namespace

TEST(Knopf, VolleBreiteUndZweiundfuenfzigHoch) {
    Kopflos k(ImVec2(400, 600));
    for (float breite : {400.0f, 200.0f}) {
        k.bild([&] { fenster(breite, [] { knopf_zeichnen("Verbinden", true, true); }); });
        const Klickziel* z = k.ziele().finden("Verbinden");
        ASSERT_TRUE(z);
        // Two widths in the same context show that the button follows the current window and does
        // not keep an earlier size.
        float frei = breite - 2 * ImGui::GetStyle().WindowPadding.x;
        EXPECT_FLOAT_EQ(z->max.x - z->min.x, frei);
        EXPECT_FLOAT_EQ(z->max.y - z->min.y, 52);
    }
}

TEST(Knopf, KlickNurWennAktiv) {
    Kopflos k(ImVec2(400, 600));
    for (bool aktiv : {true, false}) {
        int klicks = 0;
        auto bild = [&] {
            // The neighbour counts into the same variable, so a click that reached it would show
            // up as a wrong total.
            fenster(400, [&] {
                if (knopf_zeichnen("Mit VeltoID anmelden", true, aktiv)) ++klicks;
                // what follows the button is not disabled with it
                if (ImGui::Button("danach")) ++klicks;
            });
        };
        k.bild(bild);
        EXPECT_EQ(k.ziele().finden("Mit VeltoID anmelden")->aktiv, aktiv);
        // Succeeds for the disabled button too, as only the target has to exist; the count below
        // decides.
        ASSERT_TRUE(k.klicken("Mit VeltoID anmelden", bild));
        EXPECT_EQ(klicks, aktiv ? 1 : 0);
    }
}

namespace {

// Bounding box of all vertices of one colour. It means something only while ecken is above zero.
struct Ausdehnung {
    // Starts inside out, so the first vertex sets both corners without a special case.
    ImVec2 min{FLT_MAX, FLT_MAX}, max{-FLT_MAX, -FLT_MAX};
    int ecken = 0;
};

// Where the frame painted vertices of exactly this colour.
Ausdehnung ausdehnung(ImDrawData* zeichnung, ImU32 farbe) {
    Ausdehnung a;
    // Every window has its own command list, so all of them are searched.
    for (int l = 0; l < zeichnung->CmdListsCount; ++l)
        for (const ImDrawVert& v : zeichnung->CmdLists[l]->VtxBuffer) {
            // Alpha counts as well. That keeps the transparent edge vertices out and separates
            // shapes that share a colour but not an opacity.
            if (v.col != farbe) continue;
            a.min = ImVec2(std::min(a.min.x, v.pos.x), std::min(a.min.y, v.pos.y));
            a.max = ImVec2(std::max(a.max.x, v.pos.x), std::max(a.max.y, v.pos.y));
            ++a.ecken;
        }
    return a;
}

} // namespace

TEST(Latenz, BalkenSitzenImFeldVonFuenfundzwanzigMalVierzehn) {
    // Anti-aliasing puts the opaque vertices half a pixel inside the shape's edge.
    constexpr float AA = 0.51f;
    Kopflos k(ImVec2(400, 600));
    ImVec2 ecke;
    k.bild([&] {
        fenster(400, [&] {
            ecke = ImGui::GetCursorScreenPos();
            latenz_anzeigen(std::optional<Latenzwert>{Latenzwert{70, 0}});
        });
    });
    // Three amber bars from the left, the two tallest unlit.
    Ausdehnung gelb = ausdehnung(k.zeichnung(), IM_COL32(0xF7, 0xB9, 0x4A, 255));
    // Stops here if nothing was found; the box would still hold its FLT_MAX start values and give
    // misleading distances.
    ASSERT_GT(gelb.ecken, 0);
    EXPECT_NEAR(gelb.min.x, ecke.x, AA);
    EXPECT_NEAR(gelb.max.x, ecke.x + 10 + 3.2f, AA);
    EXPECT_NEAR(gelb.max.y, ecke.y + 14, AA);
    // The tallest of the three lit bars is 9 of the 14 px high, and all bars stand on the bottom
    // edge.
    EXPECT_NEAR(gelb.min.y, ecke.y + 14 - 9, AA);
    // The unlit bars are the muted colour at an alpha of 60. The fourth begins at 3 × 5 = 15, the
    // fifth ends at 20 + 3.2 = 23.2 and reaches the top of the field.
    Ausdehnung aus = ausdehnung(k.zeichnung(), IM_COL32(0x7C, 0x86, 0xA3, 60));
    EXPECT_NEAR(aus.min.x, ecke.x + 15, AA);
    EXPECT_NEAR(aus.max.x, ecke.x + 23.2f, AA);
    EXPECT_NEAR(aus.min.y, ecke.y, AA);
}

TEST(EmblemMalen, RuhigesGetrenntUmDieMitteDerFlaeche) {
    Kopflos k(ImVec2(400, 600));
    EmblemStand stand;
    // A default stand, state 0 and time zero give a picture without any movement, so the radii
    // below are exact.
    EmblemBild bild = emblem_berechnen(stand, 0, Zeitpunkt{}, 0);
    ImVec2 ecke;
    float breite = 0;
    k.bild([&] {
        fenster(400, [&] {
            ecke = ImGui::GetCursorScreenPos();
            // Read before painting: the emblem is centred in the width that is free at that
            // moment.
            breite = ImGui::GetContentRegionAvail().x;
            emblem_malen(bild);
        });
    });
    // Centre of the emblem: half the free width across, 95 px below the top of its area.
    ImVec2 p(ecke.x + breite / 2, ecke.y + 95);
    constexpr float AA = 0.6f;
    // The rings share one red and differ only in alpha, which is how each radius is found on its
    // own.
    const std::pair<float, int> halo[] = {{88.0f, 14}, {72.0f, 28}, {58.0f, 42}};
    for (auto [radius, alpha] : halo) {
        SCOPED_TRACE(radius);
        Ausdehnung a = ausdehnung(k.zeichnung(), IM_COL32(0xFF, 0x21, 0x37, alpha));
        ASSERT_GT(a.ecken, 0);
        EXPECT_NEAR(a.min.x, p.x - radius, AA);
        EXPECT_NEAR(a.max.y, p.y + radius, AA);
    }
    Ausdehnung kern = ausdehnung(k.zeichnung(), IM_COL32(0x0A, 0x0D, 0x21, 255));
    // The filled core ends at 46, just inside the outline.
    EXPECT_NEAR(kern.min.x, p.x - 46, AA);
    // Outline and lock in full red, nothing beyond the outline's 47 px.
    Ausdehnung rot = ausdehnung(k.zeichnung(), IM_COL32(0xFF, 0x21, 0x37, 255));
    EXPECT_NEAR(rot.max.x, p.x + 47, 1.0);
    // The open lock lies inside the core, from the icon font.
    int schloss = 0;
    // Counts the opaque red vertices near the centre. The outline cannot slip in: a point within
    // 30 px on both axes is at most about 42 px away, and the outline lies at 47.
    for (int l = 0; l < k.zeichnung()->CmdListsCount; ++l)
        for (const ImDrawVert& v : k.zeichnung()->CmdLists[l]->VtxBuffer)
            if (v.col == IM_COL32(0xFF, 0x21, 0x37, 255) && std::fabs(v.pos.x - p.x) < 30 &&
                std::fabs(v.pos.y - p.y) < 30)
                ++schloss;
    // One glyph is one rectangle of four vertices, so the lock is drawn exactly once and as a font
    // icon.
    EXPECT_EQ(schloss, 4);
    EXPECT_TRUE(schrift_waehlen(40)->FindGlyphNoFallback(0xE30A));
}

// Compares the state that has the arc with one that must not have it, by how far amber reaches to
// the right.
TEST(EmblemMalen, BogenNurInVerbinde) {
    Kopflos k(ImVec2(400, 600));
    for (std::uint8_t zustand : {1, 3}) {
        // Both colours already stand at the state's target, so a blend between them still gives
        // the exact amber searched for below.
        EmblemStand stand{zustand, emblem_zielfarbe(zustand), emblem_zielfarbe(zustand), {}};
        EmblemBild bild = emblem_berechnen(stand, zustand, Zeitpunkt{}, 0);
        k.bild([&] { fenster(400, [&] { emblem_malen(bild); }); });
        Ausdehnung gelb = ausdehnung(k.zeichnung(), IM_COL32(0xF7, 0xB9, 0x4A, 255));
        ImVec2 fenster_ecke(ImGui::GetStyle().WindowPadding);
        // The padding cancels out: with 8 px it is 8 + (400 - 16) / 2 = 200, the middle of the
        // window.
        float px = fenster_ecke.x + (400 - 2 * fenster_ecke.x) / 2;
        // The arc at radius 52 (3 px wide) reaches past the core outline at 47.
        if (zustand == 1)
            EXPECT_GT(gelb.max.x, px + 52);
        else
            EXPECT_LT(gelb.max.x, px + 48);
    }
}

// Focus, key press and release each get a frame of their own, and the clicks are counted across
// all three.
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
            fenster(400, [&] {
                // The ID has to equal the button's own, so it is computed in the same window with
                // the same label.
                id = ImGui::GetID("Verbinden");
                if (fokus) {
                    // As if the user had tabbed onto the button.
                    ImGui::FocusWindow(ImGui::GetCurrentWindow());
                    ImGui::SetFocusID(id, ImGui::GetCurrentWindow());
                    // Needed besides the focus: with the highlight off, ImGui does not act on the
                    // activate input.
                    ImGui::GetCurrentContext()->NavDisableHighlight = false;
                }
                if (knopf_zeichnen("Verbinden", true, aktiv)) ++klicks;
            });
        };
        k.bild(bild);
        // From here on the button has to keep the focus by itself.
        fokus = false;
        // Space or Enter, as the backend hands them to the toolkit's navigation.
        ImGui::GetIO().NavInputs[ImGuiNavInput_Activate] = 1.0f;
        k.bild(bild);
        ImGui::GetIO().NavInputs[ImGuiNavInput_Activate] = 0.0f;
        // Catches a button that would fire again on the release.
        k.bild(bild);
        EXPECT_EQ(klicks, aktiv ? 1 : 0) << aktiv;
    }
}
