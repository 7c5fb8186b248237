/*
 * Checks how a device key is drawn and encoded by replacing the random source with fixed ones. One
 * source supplies a published key pair, the other fails after its first byte, and both tests end
 * by requiring a zeroed buffer.
 */
#include "kodierung/base64.hpp"
#include "konto/geraeteschluessel.hpp"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(Geraeteschluessel, OeffentlicherSchluesselIstX25519) {
    // RFC 7748, section 6.1: Alice's private and public key.
    const std::uint8_t privat[32] = {0x77, 0x07, 0x6d, 0x0a, 0x73, 0x18, 0xa5, 0x7d,
                                     0x3c, 0x16, 0xc1, 0x72, 0x51, 0xb2, 0x66, 0x45,
                                     0xdf, 0x4c, 0x2f, 0x87, 0xeb, 0xc0, 0x99, 0x2a,
                                     0xb1, 0x77, 0xfb, 0xa5, 0x1d, 0xb9, 0x2c, 0x2a};
    const std::uint8_t oeffentlich[32] = {0x85, 0x20, 0xf0, 0x09, 0x89, 0x30, 0xa7, 0x54,
                                          0x74, 0x8b, 0x7d, 0xdc, 0xb4, 0x3e, 0xf7, 0x5a,
                                          0x0d, 0xbf, 0x3a, 0x0d, 0x26, 0x38, 0x1a, 0xf4,
                                          0xeb, 0xa4, 0xa9, 0x8e, 0xaa, 0x9b, 0x4e, 0x6a};
    GeheimerSchluessel g;
    // The source is a callback that fills the buffer it is given, which is what makes a known key
    // possible here.
    auto r = schluessel_ziehen(g, [&](std::span<std::uint8_t> p) -> Ergebnis<void> {
        std::memcpy(p.data(), privat, 32);
        return {};
    });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(oeffentlicher_schluessel(g), base64_standard(oeffentlich));
    EXPECT_EQ(base64_standard(g.bytes()).size(), 44u);
    // 32 bytes are ten groups of three plus two, which gives 44 characters with exactly one "=" at
    // the end.
    EXPECT_EQ(base64_standard(g.bytes()).back(), '=');
    g.loeschen();
    for (auto b : g.bytes())
        EXPECT_EQ(b, 0);
}

TEST(Geraeteschluessel, VersagendeQuelleLaesstNichtsZurueck) {
    GeheimerSchluessel g;
    auto r = schluessel_ziehen(g, [](std::span<std::uint8_t> p) -> Ergebnis<void> {
        // Without this byte the buffer might be zero anyway, and the check below would prove
        // nothing.
        p[0] = 0xAA; // a source that fails halfway
        return fehler("kaputt");
    });
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.fehler(), "kaputt");
    for (auto b : g.bytes())
        EXPECT_EQ(b, 0);
}

} // namespace
