/*
 * Checks seitenlage at its start, halfway, from its end onwards and without any page change.
 */
#include "gui/seitenwechsel.hpp"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(Seitenwechsel, HalbDurchUndAmEnde) {
    const Zeitpunkt t0 = Zeitpunkt{} + 10s;
    // Half of 220 ms leaves 0.5³ = 0.125 of the slide: an offset of 42 × 0.125 = 5.25 and an
    // opacity of 0.875.
    SeitenLage vor = seitenlage(t0, 1.0f, t0 + 110ms);
    EXPECT_TRUE(vor.laeuft);
    EXPECT_NEAR(vor.versatz, 5.25f, 1e-4);
    EXPECT_NEAR(vor.deckkraft, 0.875f, 1e-5);
    SeitenLage zurueck = seitenlage(t0, -1.0f, t0 + 110ms);
    EXPECT_NEAR(zurueck.versatz, -5.25f, 1e-4);
    // The end is inclusive: at exactly 220 ms the page already rests.
    for (auto nach : {220ms, 221ms, 5000ms}) {
        SeitenLage ende = seitenlage(t0, -1.0f, t0 + nach);
        EXPECT_FALSE(ende.laeuft);
        EXPECT_EQ(ende.versatz, 0);
        EXPECT_EQ(ende.deckkraft, 1);
    }
    SeitenLage anfang = seitenlage(t0, 1.0f, t0);
    EXPECT_FLOAT_EQ(anfang.versatz, 42);
    EXPECT_EQ(anfang.deckkraft, 0);
    EXPECT_FALSE(seitenlage(std::nullopt, 1.0f, t0).laeuft);
}
