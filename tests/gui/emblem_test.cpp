#include "gui/emblem_rechnung.hpp"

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
    emblem_berechnen(stand, 2, T0, 0);
    EmblemBild bild = emblem_berechnen(stand, 2, T0 + 350ms, 0);
    EXPECT_FLOAT_EQ(bild.u, 0.5f);
    // 255 + 0.875 × (34 − 255) = 61.625
    EXPECT_EQ(bild.farbe, (Farbe{62, 219, 182, 255}));
    EXPECT_EQ(stand.farbe, bild.farbe);
    ASSERT_TRUE(bild.welle);
    EXPECT_FLOAT_EQ(bild.welle->radius, 46 + 70 * 0.875f);
    EXPECT_FLOAT_EQ(bild.welle->breite, 0.5f + 3 * 0.125f);
    EXPECT_EQ(bild.welle->farbe.a, 21); // trunc(170 × 0.125)
    EXPECT_EQ(bild.glyphe, "\xEE\x8C\x88");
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
    EmblemBild bild = emblem_berechnen(stand, 3, T0 + 350ms, 0);
    EXPECT_EQ(stand.von, halb);
    EXPECT_EQ(bild.farbe, halb); // u = 0 of the new fade
    EXPECT_EQ(stand.seit, T0 + 350ms);
    bild = emblem_berechnen(stand, 3, T0 + 1050ms, 0);
    EXPECT_EQ(bild.farbe, farbe_hex(0xF7B94A));
}

TEST(Emblem, VerbindePulsiertUndDrehtImUhrzeigersinn) {
    EmblemStand stand{1, farbe_hex(0xF7B94A), farbe_hex(0xF7B94A), std::nullopt};
    // sin(3t) = -1 at t = π/2: F = 0.4; sin(3t) = 1 at t = π/6: F = 1
    EmblemBild tief = emblem_berechnen(stand, 1, T0, 3.14159265f / 2);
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
    EXPECT_NEAR(spaeter.bogen_winkel[0] - frueher.bogen_winkel[0], 0.42f, 1e-5);
}

TEST(Emblem, ErsterAufrufMitAnderemZustandBlendetVomRotAus) {
    EmblemStand stand;
    EmblemBild bild = emblem_berechnen(stand, 3, T0, 0);
    EXPECT_EQ(bild.farbe, farbe_hex(0xFF2137));
    EXPECT_EQ(bild.neu_zeichnen, 16ms);
}

TEST(Emblem, ZeitVorDemStartZaehltAlsNull) {
    EmblemStand stand;
    emblem_berechnen(stand, 2, T0, 0);
    EmblemBild bild = emblem_berechnen(stand, 2, T0 - 5s, 0);
    EXPECT_EQ(bild.u, 0);
    EXPECT_EQ(bild.farbe, farbe_hex(0xFF2137));
}

TEST(Emblem, AlphaWirdAbgeschnittenUndBegrenzt) {
    EXPECT_EQ(alpha_aus(-3), 0);
    EXPECT_EQ(alpha_aus(14.99f), 14);
    EXPECT_EQ(alpha_aus(300), 255);
    EXPECT_EQ(alpha_aus(NAN), 0);
}
