// Data protection for the current user with DPAPI: a round trip, opaque bytes, and nothing
// accepted that DPAPI did not protect unchanged.
#include "plattform/plattform.hpp"

#include <gtest/gtest.h>
#include <string>

TEST(SchutzWindows, DatenschutzHinUndZurueck) {
    const std::string klar("geheimes\0token \xC3\xA4", 17);
    auto geschuetzt = plattform::daten_schuetzen(klar);
    ASSERT_TRUE(geschuetzt.ok()) << geschuetzt.fehler();
    EXPECT_EQ(geschuetzt->find("geheimes"), std::string::npos);
    auto zurueck = plattform::daten_entschuetzen(*geschuetzt);
    ASSERT_TRUE(zurueck.ok()) << zurueck.fehler();
    EXPECT_EQ(*zurueck, klar);
    auto leer = plattform::daten_schuetzen("");
    ASSERT_TRUE(leer.ok()) << leer.fehler();
    EXPECT_TRUE(plattform::daten_entschuetzen(*leer).ok());
    std::string kaputt = *geschuetzt;
    kaputt[kaputt.size() / 2] ^= 0x55;
    EXPECT_FALSE(plattform::daten_entschuetzen(kaputt).ok());
    EXPECT_FALSE(plattform::daten_entschuetzen("kein schutz").ok());
}
