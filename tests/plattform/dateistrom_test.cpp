// A file written piece by piece.
#include "plattform/dateistrom.hpp"
#include "plattform/plattform.hpp"
#include "testordner.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

// Writes the same block three times through one Dateistrom, closes it and reads the file back to
// check length and content. The same path is then opened again to show that creating truncates,
// and the folder is removed at the end.
TEST(Dateistrom, SchreibtStueckweise) {
    const std::string ordner = testordner_anlegen("velto-strom-");
    const std::string pfad = plattform::pfad_verbinden(ordner, "strom.bin");
    auto aus = plattform::Dateistrom::erstellen(pfad);
    ASSERT_TRUE(aus.ok()) << aus.fehler();
    std::vector<std::uint8_t> stueck(70000);
    // The pattern repeats every 256 bytes and 70000 is no multiple of that, so a misplaced block
    // is likely to show.
    for (size_t i = 0; i < stueck.size(); ++i)
        stueck[i] = static_cast<std::uint8_t>(i * 7);
    for (int i = 0; i < 3; ++i) {
        auto n = aus->schreiben(stueck);
        ASSERT_TRUE(n.ok()) << n.fehler();
        EXPECT_EQ(*n, stueck.size());
    }
    // Closed before reading, so the file is complete by then.
    EXPECT_TRUE(aus->schliessen().ok());

    auto alles = plattform::datei_lesen(pfad);
    ASSERT_TRUE(alles.ok()) << alles.fehler();
    ASSERT_EQ(alles->size(), stueck.size() * 3);
    // Compares the third block, which starts at 2 * 70000 = 140000; the size check before it keeps
    // the range inside the text.
    EXPECT_TRUE(std::equal(stueck.begin(), stueck.end(),
                           reinterpret_cast<const std::uint8_t*>(alles->data()) + 140000));

    // Created afresh: an existing file is cut to nothing.
    auto wieder = plattform::Dateistrom::erstellen(pfad);
    ASSERT_TRUE(wieder.ok()) << wieder.fehler();
    EXPECT_TRUE(wieder->schliessen().ok());
    EXPECT_EQ(plattform::datei_angabe(pfad).groesse, 0u);

    EXPECT_TRUE(plattform::datei_loeschen(pfad));
    EXPECT_FALSE(plattform::datei_lesen(pfad).ok());
    EXPECT_TRUE(plattform::ordner_entfernen(ordner));
}
