/*
 * Checks the PNG decoder on the embedded pictures, on broken input and on what the encoder writes.
 * Pictures are RGBA bytes, row by row from the top.
 */
#include "gui/bild.hpp"
#include "gui/eingebettet.hpp"

#include <gtest/gtest.h>

namespace {
// Four bytes per pixel: (128, 40) at width 256 starts at byte (40 * 256 + 128) * 4 = 41472.
const std::uint8_t* pixel(const RgbaBild& b, int x, int y) {
    return &b.pixel[(y * b.breite + x) * 4];
}
} // namespace

TEST(Bild, LogoUndIconSindSchildeInDerAkzentfarbe) {
    using Eintrag = std::pair<const unsigned char*, std::size_t>;
    for (auto [daten, groesse] : {Eintrag{bild_logo, bild_logo_groesse},
                                  Eintrag{bild_fenster_icon, bild_fenster_icon_groesse}}) {
        auto b = png_dekodieren(daten, groesse);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->breite, 256);
        EXPECT_EQ(b->hoehe, 256);
        EXPECT_EQ(b->pixel[3], 0); // transparent corner
        const std::uint8_t* rand = pixel(*b, 128, 40);
        EXPECT_EQ(rand[0], 0xFF);
        EXPECT_EQ(rand[1], 0x21);
        EXPECT_EQ(rand[2], 0x37);
        EXPECT_EQ(rand[3], 255);
    }
}

TEST(Bild, KaputteDatenGebenKeinBild) {
    // Begins with the genuine PNG signature, so the decoder has to reject what follows it.
    const unsigned char muell[] = "\x89PNG\r\n\x1a\nkaputt";
    EXPECT_FALSE(png_dekodieren(muell, sizeof muell));
    EXPECT_FALSE(png_dekodieren(nullptr, 0));
}

TEST(Bild, KodiertesBildLiestSichZurueck) {
    // The two pixels differ in all channels, so swapped channels or colours multiplied by alpha
    // would show.
    RgbaBild b{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    auto png = png_kodieren(b);
    auto zurueck = png_dekodieren(png.data(), png.size());
    ASSERT_TRUE(zurueck);
    EXPECT_EQ(zurueck->pixel, b.pixel);
}
