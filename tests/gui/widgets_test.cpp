#include "gui/abzeichen.hpp"
#include "gui/latenz.hpp"

#include <gtest/gtest.h>

namespace {

constexpr Farbe ROT = farbe_hex(0xFF3E4B);
constexpr Farbe GELB = farbe_hex(0xF7B94A);
constexpr Farbe GRUEN = farbe_hex(0x22F6C8);
constexpr Farbe STUMM = farbe_hex(0x7C86A3); // not measured, no answer, an ordinary server

struct Fall {
    std::uint32_t ms, verlust;
    int balken;
    Farbe farbe;
};

} // namespace

TEST(Latenz, BalkenTabelle) {
    const Fall faelle[] = {
        {0, 0, 5, GRUEN},   {20, 0, 5, GRUEN}, {21, 0, 4, GRUEN},  {40, 0, 4, GRUEN},
        {41, 0, 3, GELB},   {70, 0, 3, GELB},  {71, 0, 2, ROT},    {120, 0, 2, ROT},
        {121, 0, 1, ROT},   {5000, 0, 1, ROT}, {10, 20, 4, GRUEN}, {10, 19, 5, GRUEN},
        {200, 100, 1, ROT}, {50, 25, 2, ROT},  {30, 20, 3, GELB},  {4294967295u, 0, 1, ROT},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.ms) + " ms, " + std::to_string(f.verlust) + " %");
        LatenzBild b = latenz_bild(std::optional<Latenzwert>{Latenzwert{f.ms, f.verlust}});
        EXPECT_EQ(b.balken, f.balken);
        EXPECT_EQ(b.balken_farbe, f.farbe);
        EXPECT_EQ(b.text, std::to_string(f.ms) + " ms");
        EXPECT_EQ(b.text_farbe, farbe_hex(0xB5BDD3));
    }
}

TEST(Latenz, OhneMessungUndOhneAntwort) {
    LatenzBild offen = latenz_bild(std::nullopt);
    EXPECT_EQ(offen.text, "…");
    EXPECT_EQ(offen.balken, 0);
    EXPECT_EQ(offen.text_farbe, STUMM);
    LatenzBild stumm = latenz_bild(std::optional<Latenzwert>{});
    EXPECT_EQ(stumm.text, "–");
    EXPECT_EQ(stumm.balken, 0);
    EXPECT_EQ(stumm.text_farbe, STUMM);
}

TEST(Abzeichen, NurGenauHighspeedIstHighspeed) {
    EXPECT_STREQ(abzeichen_bild("highspeed").text, "HIGHSPEED");
    EXPECT_EQ(abzeichen_bild("highspeed").farbe, GRUEN);
    for (const char* typ : {"Highspeed", "HIGHSPEED", "", "normal", "highspeed "}) {
        SCOPED_TRACE(typ);
        EXPECT_STREQ(abzeichen_bild(typ).text, "NORMAL");
        EXPECT_EQ(abzeichen_bild(typ).farbe, STUMM);
    }
}
