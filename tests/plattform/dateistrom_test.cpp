// A file written and read piece by piece.
#include "plattform/dateistrom.hpp"
#include "plattform/plattform.hpp"
#include "testordner.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

TEST(Dateistrom, SchreibtUndLiestStueckweise) {
    const std::string ordner = testordner_anlegen("velto-strom-");
    const std::string pfad = plattform::pfad_verbinden(ordner, "strom.bin");
    auto aus = plattform::Dateistrom::erstellen(pfad);
    ASSERT_TRUE(aus.ok()) << aus.fehler();
    std::vector<std::uint8_t> stueck(70000);
    for (size_t i = 0; i < stueck.size(); ++i)
        stueck[i] = static_cast<std::uint8_t>(i * 7);
    for (int i = 0; i < 3; ++i) {
        auto n = aus->schreiben(stueck);
        ASSERT_TRUE(n.ok()) << n.fehler();
        EXPECT_EQ(*n, stueck.size());
    }
    EXPECT_TRUE(aus->schliessen().ok());

    auto ein = plattform::Dateistrom::oeffnen(pfad);
    ASSERT_TRUE(ein.ok()) << ein.fehler();
    std::vector<std::uint8_t> alles, puffer(4096);
    for (;;) {
        auto n = ein->lesen(puffer);
        ASSERT_TRUE(n.ok()) << n.fehler();
        if (*n == 0) break;
        alles.insert(alles.end(), puffer.begin(), puffer.begin() + static_cast<long>(*n));
    }
    ASSERT_EQ(alles.size(), stueck.size() * 3);
    EXPECT_TRUE(std::equal(stueck.begin(), stueck.end(), alles.begin() + 140000));
    EXPECT_TRUE(ein->schliessen().ok());

    // Created afresh: an existing file is cut to nothing.
    auto wieder = plattform::Dateistrom::erstellen(pfad);
    ASSERT_TRUE(wieder.ok()) << wieder.fehler();
    EXPECT_TRUE(wieder->schliessen().ok());
    EXPECT_EQ(plattform::datei_angabe(pfad).groesse, 0u);

    EXPECT_TRUE(plattform::datei_loeschen(pfad));
    EXPECT_FALSE(plattform::Dateistrom::oeffnen(pfad).ok());
    EXPECT_TRUE(plattform::ordner_entfernen(ordner));
}
