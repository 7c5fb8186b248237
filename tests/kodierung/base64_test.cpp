/*
 * Pins down two Base64 forms: the standard one with padding and the URL one without. Encoding is
 * checked by exact text and length, decoding by what it must refuse as well as what it accepts.
 * The decoders return an optional, so an empty text, which decodes to an empty value, stays
 * distinct from an unreadable one.
 */
#include "kodierung/base64.hpp"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(Base64, StandardMitAuffuellung) {
    EXPECT_EQ(base64_standard(std::string_view("AB")), "QUI=");
    EXPECT_EQ(base64_standard(std::string_view("")), "");
    const std::array<std::uint8_t, 32> bytes{0xff, 0xef};
    // 32 bytes are ten groups of three plus two bytes: eleven groups of four characters, the last
    // ending in one '='.
    EXPECT_EQ(base64_standard(bytes).size(), 44u);
    EXPECT_EQ(base64_standard(bytes).back(), '=');
    EXPECT_EQ(base64_dekodieren(base64_standard(bytes)),
              std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TEST(Base64, StandardStreng) {
    EXPECT_EQ(base64_dekodieren("QUI="), "AB");
    EXPECT_EQ(base64_dekodieren(""), "");
    EXPECT_FALSE(base64_dekodieren("QUI"));   // padding required
    EXPECT_FALSE(base64_dekodieren("QUJ="));  // stray bits in the last character
    EXPECT_FALSE(base64_dekodieren("QU-_"));  // URL alphabet
    EXPECT_FALSE(base64_dekodieren(" QUI=")); // nothing around it
}

TEST(Base64, UrlOhneAuffuellung) {
    const std::array<std::uint8_t, 2> bytes{0xff, 0xef};
    // The bits 111111 111110 1111(00) give 63, 62 and 60: '_', '-' and '8'.
    EXPECT_EQ(base64url(bytes), "_-8");
    const std::array<std::uint8_t, 32> lang{};
    EXPECT_EQ(base64url(lang).size(), 43u);
}

TEST(Base64, UrlStreng) {
    EXPECT_EQ(base64url_dekodieren("YQ"), "a");
    EXPECT_EQ(base64url_dekodieren(""), "");
    EXPECT_EQ(base64url_dekodieren("YQ=="), std::nullopt);
    EXPECT_EQ(base64url_dekodieren("YR"), std::nullopt); // spare bits set
    // One character holds six bits, too few for a byte.
    EXPECT_EQ(base64url_dekodieren("Y"), std::nullopt);
    EXPECT_EQ(base64url_dekodieren("_-8"), std::string("\xff\xef", 2));
    EXPECT_EQ(base64url_dekodieren("/+8"), std::nullopt);
}

// Whatever follows a complete value makes the whole text unreadable, never a shorter value.
// (An alphabet character after an unpadded text just makes another text: "QUI" + "x".)
TEST(Base64, AnhangMachtDenTextUnlesbar) {
    // The NUL is built with an explicit length; a plain literal would end before it.
    const std::string fremd[] = {"=", " ", "\n", "!", std::string(1, '\0')};
    for (const std::string& anhang : fremd) {
        EXPECT_FALSE(base64_dekodieren("QUI=" + anhang)) << anhang;
        EXPECT_FALSE(base64_dekodieren("QUJD" + anhang)) << anhang;
        EXPECT_FALSE(base64url_dekodieren("QUI" + anhang)) << anhang;
        EXPECT_FALSE(base64url_dekodieren("QUJD" + anhang)) << anhang;
    }
    for (const char* anhang : {"x", "A"}) {
        EXPECT_FALSE(base64_dekodieren(std::string("QUI=") + anhang)) << anhang;
        EXPECT_FALSE(base64_dekodieren(std::string("QUJD") + anhang)) << anhang;
        EXPECT_FALSE(base64url_dekodieren(std::string("QUJD") + anhang)) << anhang;
    }
    EXPECT_FALSE(base64url_dekodieren("QUI+"));
    EXPECT_FALSE(base64url_dekodieren("QUI/"));
    // The bare texts do decode, so the refusals above come from the tail alone.
    EXPECT_EQ(base64_dekodieren("QUJD"), "ABC");
    EXPECT_EQ(base64url_dekodieren("QUI"), "AB");
}

} // namespace
