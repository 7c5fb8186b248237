// Well-formed UTF-8 and the lossy decoding of program output.
#include "grundlagen/utf8.hpp"

#include <gtest/gtest.h>

using namespace std::string_literals;
using grundlagen::utf8_ersetzen;
using grundlagen::utf8_gueltig;

namespace {
const std::string FFFD = "\xEF\xBF\xBD";
}

// Covers both sides of each limit of the encoding: DF BF (U+07FF) is the last two-byte form and E0
// A0 80 (U+0800) the first three-byte one, while E0 9F BF would encode U+07FF again in three bytes
// and is refused.
TEST(Utf8, Gueltig) {
    struct Fall {
        std::string bytes;
        bool gueltig;
    };
    // The s suffix on "abc\0" keeps the NUL inside the string. Built from a plain literal, the
    // string would end before it and the row would test only "abc".
    for (const auto& f : std::vector<Fall>{
             {"", true},
             {"abc\0"s, true},
             {"\x7f", true},
             {"\xC2\x80", true},         // U+0080
             {"\xDF\xBF", true},         // U+07FF
             {"\xE0\xA0\x80", true},     // U+0800
             {"\xED\x9F\xBF", true},     // U+D7FF
             {"\xEE\x80\x80", true},     // U+E000
             {"\xEF\xBF\xBF", true},     // U+FFFF
             {"\xF0\x90\x80\x80", true}, // U+10000
             {"\xF4\x8F\xBF\xBF", true}, // U+10FFFF
             {"äöü€😀", true},
             {"\x80", false},
             {"\xBF", false},
             {"\xC0\x80", false}, // overlong NUL
             {"\xC1\xBF", false},
             {"\xE0\x9F\xBF", false},     // overlong
             {"\xF0\x8F\xBF\xBF", false}, // overlong
             {"\xED\xA0\x80", false},     // U+D800
             {"\xED\xBF\xBF", false},     // U+DFFF
             {"\xF4\x90\x80\x80", false}, // U+110000
             {"\xF5\x80\x80\x80", false},
             {"\xFE", false},
             {"\xFF", false},
             {"\xC2", false}, // cut short
             {"\xE2\x82", false},
             {"\xF0\x9F\x98", false},
             {"\xC2\x41", false},
             {"a\xE2\x82\xACz\x80", false},
         }) {
        SCOPED_TRACE(testing::PrintToString(f.bytes));
        EXPECT_EQ(utf8_gueltig(f.bytes), f.gueltig);
    }
}

// Bytes that begin a valid sequence but are cut short share one U+FFFD, and decoding resumes at
// the byte that broke it. ED allows only 80 to 9F as its second byte, so in ED A0 80 no two bytes
// belong together and three replacements come out.
TEST(Utf8, ErsetzenJeFehlerhafteTeilfolgeEinmal) {
    struct Fall {
        std::string bytes, erwartet;
    };
    // Some literals are split because a hex escape takes every hex digit that follows: written as
    // one, FF and the letter b would be read as a single escape.
    for (const auto& f : std::vector<Fall>{
             {"", ""},
             {"abc äß 😀", "abc äß 😀"},
             {"a\xFF"
              "b",
              "a" + FFFD + "b"},
             {"\x80\x80", FFFD + FFFD},
             {"\xE2\x82", FFFD}, // a cut sequence is one replacement
             {"\xE2\x82"
              "a",
              FFFD + "a"},
             {"\xF0\x9F\x98"
              "x",
              FFFD + "x"},
             {"\xED\xA0\x80", FFFD + FFFD + FFFD}, // surrogate: no valid prefix
             {"\xC0\xAF", FFFD + FFFD},
             {"\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD},
             {"\xE2\x82\xAC\xE2", "€" + FFFD},
         }) {
        SCOPED_TRACE(testing::PrintToString(f.bytes));
        std::string aus = utf8_ersetzen(f.bytes);
        EXPECT_EQ(aus, f.erwartet);
        // Whatever the input, the result must pass the strict check, so the two functions have to
        // agree on what is well formed.
        EXPECT_TRUE(utf8_gueltig(aus));
    }
}

// Only the first character is decoded and bytes after it are ignored: C3 A4 followed by x gives
// U+00E4 with length 2. Length 0 in a row means that no character is expected, as for empty input
// or a malformed start.
TEST(Utf8, ErstesZeichenMitLaenge) {
    struct Fall {
        std::string bytes;
        char32_t wert; // 0: absent
        size_t laenge;
    };
    for (const auto& f : std::vector<Fall>{
             {"", 0, 0},
             {"a", U'a', 1},
             {"\x7F"
              "b",
              0x7F, 1},
             {"\xC2\x80", 0x80, 2},
             {"\xC3\xA4x", U'ä', 2},
             {"\xE2\x80\x93", 0x2013, 3},
             {"\xEF\xBF\xBF", 0xFFFF, 3},
             {"\xF0\x9F\x98\x80", 0x1F600, 4},
             {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
             {"\x80", 0, 0},
             {"\xC0\x80", 0, 0},
             {"\xED\xA0\x80", 0, 0},
             {"\xE2\x80", 0, 0},
             {"\xF4\x90\x80\x80", 0, 0},
         }) {
        SCOPED_TRACE(testing::PrintToString(f.bytes));
        auto z = grundlagen::utf8_zeichen(f.bytes);
        ASSERT_EQ(z.has_value(), f.laenge != 0);
        // An expected absence ends the row here, since z must not be dereferenced when empty.
        if (!z) continue;
        EXPECT_EQ(static_cast<std::uint32_t>(z->wert), static_cast<std::uint32_t>(f.wert));
        EXPECT_EQ(z->laenge, f.laenge);
    }
}
