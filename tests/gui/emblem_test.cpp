/*
 * Tests the emblem in two halves: emblem_berechnen works out a picture from state and time without
 * drawing, and emblem_malen draws such a picture in a headless frame, whose vertices are then
 * searched by colour. EmblemStand carries the fade from call to call and is changed by
 * emblem_berechnen, so the order of calls within a test matters: a call with a new state starts a
 * fade, and later calls read it at chosen times. The times are passed in and not taken from a
 * clock, which lets the tests check the middle of a 700 ms fade exactly.
 */
#include "gui/emblem_malen.hpp"
#include "gui/kopflos.hpp"
#include "gui/schriften.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const Zeitpunkt T0 = Zeitpunkt{} + 1000s;

} // namespace

TEST(Emblem, RuhigesGetrenntOhneWelleBogenUndNeuzeichnen) {
    EmblemStand stand;
    EmblemBild bild = emblem_berechnen(stand, 0, T0, 5.0f);
    EXPECT_EQ(bild.farbe, farbe_hex(0xFF2137));
    EXPECT_FALSE(stand.seit); // the first call in state 0 does not fade
    // The halo is listed from the outside in, and its alpha rises by 14 with each smaller disc.
    EXPECT_EQ(bild.halo[0].radius, 88);
    EXPECT_EQ(bild.halo[0].farbe, mit_alpha(farbe_hex(0xFF2137), 14));
    EXPECT_EQ(bild.halo[1].farbe.a, 28);
    EXPECT_EQ(bild.halo[2].farbe.a, 42);
    EXPECT_EQ(bild.kern.farbe, farbe_hex(0x0A0D21));
    EXPECT_EQ(bild.kern_rand.breite, 2);
    EXPECT_EQ(bild.kern_rand.farbe, farbe_hex(0xFF2137));
    EXPECT_FALSE(bild.welle);
    EXPECT_FALSE(bild.bogen);
    EXPECT_EQ(bild.glyphe, "\xEE\x8C\x8A");
    EXPECT_FLOAT_EQ(bild.glyphe_pt, 40);
    EXPECT_FALSE(bild.neu_zeichnen);
}

TEST(Emblem, GetrenntNachVerbundenHalbDurch) {
    EmblemStand stand;
    // This call only starts the fade at T0. At 350 of 700 ms u is 0.5, and the eased progress of
    // 0.875 used below fits 1 − (1 − u)³.
    emblem_berechnen(stand, 2, T0, 0);
    EmblemBild bild = emblem_berechnen(stand, 2, T0 + 350ms, 0);
    EXPECT_FLOAT_EQ(bild.u, 0.5f);
    // 255 + 0.875 × (34 − 255) = 61.625
    EXPECT_EQ(bild.farbe, (Farbe{62, 219, 182, 255}));
    EXPECT_EQ(stand.farbe, bild.farbe);
    ASSERT_TRUE(bild.welle);
    // The wave starts at the core's radius of 46 and has reached 107.25 here, while its width has
    // shrunk to 0.875.
    EXPECT_FLOAT_EQ(bild.welle->radius, 46 + 70 * 0.875f);
    EXPECT_FLOAT_EQ(bild.welle->breite, 0.5f + 3 * 0.125f);
    EXPECT_EQ(bild.welle->farbe.a, 21); // trunc(170 × 0.125)
    EXPECT_EQ(bild.glyphe, "\xEE\x8C\x88");
    // The glyph swells during the fade, here to 45.44 points, and is back at 40 when it ends.
    EXPECT_NEAR(bild.glyphe_pt, 40 * (1 + 0.16f * 0.85f), 1e-4);
    EXPECT_EQ(bild.neu_zeichnen, 16ms);

    bild = emblem_berechnen(stand, 2, T0 + 700ms, 0);
    EXPECT_EQ(bild.farbe, farbe_hex(0x22F6C8));
    EXPECT_FALSE(bild.welle);
    EXPECT_FLOAT_EQ(bild.glyphe_pt, 40);
    EXPECT_FALSE(bild.neu_zeichnen);
    // steady afterwards: exactly the target, no frames asked for
    bild = emblem_berechnen(stand, 2, T0 + 50s, 0);
    EXPECT_EQ(bild.farbe, farbe_hex(0x22F6C8));
    EXPECT_FALSE(bild.neu_zeichnen);
}

TEST(Emblem, UnterbrochenerUebergangStartetBeimErreichtenFarbton) {
    EmblemStand stand;
    emblem_berechnen(stand, 1, T0, 0);
    Farbe halb = emblem_berechnen(stand, 1, T0 + 350ms, 0).farbe;
    // The state changes at the very instant the half-way colour was read, so the new fade has to
    // begin with that colour; starting from red or yellow would show as a jump.
    EmblemBild bild = emblem_berechnen(stand, 3, T0 + 350ms, 0);
    EXPECT_EQ(stand.von, halb);
    EXPECT_EQ(bild.farbe, halb); // u = 0 of the new fade
    EXPECT_EQ(stand.seit, T0 + 350ms);
    // 350 ms plus the full 700 ms of the second fade.
    bild = emblem_berechnen(stand, 3, T0 + 1050ms, 0);
    EXPECT_EQ(bild.farbe, farbe_hex(0xF7B94A));
}

TEST(Emblem, VerbindePulsiertUndDrehtImUhrzeigersinn) {
    // Equal colours and no start time describe a state reached long ago, so only the pulse, driven
    // by the last argument, changes the alphas.
    EmblemStand stand{1, farbe_hex(0xF7B94A), farbe_hex(0xF7B94A), std::nullopt};
    // sin(3t) = -1 at t = π/2: F = 0.4; sin(3t) = 1 at t = π/6: F = 1
    EmblemBild tief = emblem_berechnen(stand, 1, T0, 3.14159265f / 2);
    // Both points named above fit F = 0.7 + 0.3 × sin(3t). The products are cut, not rounded: 14 ×
    // 0.4 = 5.6 gives 5.
    EXPECT_EQ(tief.halo[0].farbe.a, 5);  // trunc(14 × 0.4)
    EXPECT_EQ(tief.halo[1].farbe.a, 11); // trunc(28 × 0.4)
    EXPECT_EQ(tief.halo[2].farbe.a, 16); // trunc(42 × 0.4)
    EmblemBild hoch = emblem_berechnen(stand, 1, T0, 3.14159265f / 6);
    EXPECT_GE(hoch.halo[2].farbe.a, 41); // 42 at the peak, give or take float rounding
    EXPECT_TRUE(hoch.bogen);
    EXPECT_EQ(hoch.neu_zeichnen, 16ms); // as long as the state lasts
    EXPECT_FLOAT_EQ(hoch.bogen_winkel.back() - hoch.bogen_winkel.front(), 1.7f);
    // Angles grow with time: with y pointing down that turns clockwise on screen.
    EmblemBild spaeter = emblem_berechnen(stand, 1, T0, 1.0f);
    EmblemBild frueher = emblem_berechnen(stand, 1, T0, 0.9f);
    // 0.1 s at 4.2 radians per second; a full turn takes about 1.5 s.
    EXPECT_NEAR(spaeter.bogen_winkel[0] - frueher.bogen_winkel[0], 0.42f, 1e-5);
}

TEST(Emblem, ErsterAufrufMitAnderemZustandBlendetVomRotAus) {
    EmblemStand stand;
    // A fresh EmblemStand counts as state 0 in red, so any other state is a change even on the
    // first call.
    EmblemBild bild = emblem_berechnen(stand, 3, T0, 0);
    EXPECT_EQ(bild.farbe, farbe_hex(0xFF2137));
    EXPECT_EQ(bild.neu_zeichnen, 16ms);
}

TEST(Emblem, ZeitVorDemStartZaehltAlsNull) {
    EmblemStand stand;
    emblem_berechnen(stand, 2, T0, 0);
    // A time before the start would make the progress negative; it is held at 0, so the colour
    // stays at the start of the fade.
    EmblemBild bild = emblem_berechnen(stand, 2, T0 - 5s, 0);
    EXPECT_EQ(bild.u, 0);
    EXPECT_EQ(bild.farbe, farbe_hex(0xFF2137));
}

TEST(Emblem, AlphaWirdAbgeschnittenUndBegrenzt) {
    EXPECT_EQ(alpha_aus(-3), 0);
    EXPECT_EQ(alpha_aus(14.99f), 14);
    EXPECT_EQ(alpha_aus(300), 255);
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast.
    EXPECT_EQ(alpha_aus(NAN), 0);
}

TEST(EmblemMalen, RuhigesGetrenntUmDieMitteDerFlaeche) {
    Kopflos k(ImVec2(400, 600));
    EmblemStand stand;
    EmblemBild bild = emblem_berechnen(stand, 0, Zeitpunkt{}, 0);
    ImVec2 ecke;
    float breite = 0;
    k.bild([&] {
        probefenster(400, [&] {
            ecke = ImGui::GetCursorScreenPos();
            breite = ImGui::GetContentRegionAvail().x;
            emblem_malen(bild);
        });
    });
    ImVec2 p(ecke.x + breite / 2, ecke.y + 95);
    // Anti-aliasing moves the edge vertices about half a point off the nominal radius.
    constexpr float AA = 0.6f;
    const std::pair<float, int> halo[] = {{88.0f, 14}, {72.0f, 28}, {58.0f, 42}};
    for (auto [radius, alpha] : halo) {
        SCOPED_TRACE(radius);
        Ausdehnung a = ausdehnung(k.zeichnung(), IM_COL32(0xFF, 0x21, 0x37, alpha));
        ASSERT_GT(a.ecken, 0);
        EXPECT_NEAR(a.min.x, p.x - radius, AA);
        EXPECT_NEAR(a.max.y, p.y + radius, AA);
    }
    Ausdehnung kern = ausdehnung(k.zeichnung(), IM_COL32(0x0A, 0x0D, 0x21, 255));
    EXPECT_NEAR(kern.min.x, p.x - 46, AA);
    // Outline and lock in full red, nothing beyond the outline's 47 px.
    Ausdehnung rot = ausdehnung(k.zeichnung(), IM_COL32(0xFF, 0x21, 0x37, 255));
    EXPECT_NEAR(rot.max.x, p.x + 47, 1.0);
    // The open lock lies inside the core, from the icon font.
    int schloss = 0;
    // The box of ±30 reaches 42.4 points from the centre at its corners, short of the outline's
    // inner edge at 45, so only the glyph's vertices are counted; one glyph is a single quad of
    // four.
    for (int l = 0; l < k.zeichnung()->CmdListsCount; ++l)
        for (const ImDrawVert& v : k.zeichnung()->CmdLists[l]->VtxBuffer)
            if (v.col == IM_COL32(0xFF, 0x21, 0x37, 255) && std::fabs(v.pos.x - p.x) < 30 &&
                std::fabs(v.pos.y - p.y) < 30)
                ++schloss;
    EXPECT_EQ(schloss, 4);
    // A lookup with fallback would also succeed for a missing icon by returning the replacement
    // glyph.
    EXPECT_TRUE(schrift_waehlen(40)->FindGlyphNoFallback(0xE30A));
}

TEST(EmblemMalen, BogenNurInVerbinde) {
    Kopflos k(ImVec2(400, 600));
    // Both states share the same yellow, so the arc is the only yellow shape that can differ
    // between them.
    for (std::uint8_t zustand : {1, 3}) {
        EmblemStand stand{zustand, emblem_zielfarbe(zustand), emblem_zielfarbe(zustand), {}};
        EmblemBild bild = emblem_berechnen(stand, zustand, Zeitpunkt{}, 0);
        k.bild([&] { probefenster(400, [&] { emblem_malen(bild); }); });
        Ausdehnung gelb = ausdehnung(k.zeichnung(), IM_COL32(0xF7, 0xB9, 0x4A, 255));
        ImVec2 fenster_ecke(ImGui::GetStyle().WindowPadding);
        float px = fenster_ecke.x + (400 - 2 * fenster_ecke.x) / 2;
        // The arc at radius 52 (3 px wide) reaches past the core outline at 47.
        if (zustand == 1)
            EXPECT_GT(gelb.max.x, px + 52);
        else
            EXPECT_LT(gelb.max.x, px + 48);
    }
}
