// Unicode White_Space: the code points, and the trimming of UTF-8 texts at either end.
#include "grundlagen/leerraum.hpp"

#include <gtest/gtest.h>

using grundlagen::ist_leerraum;
using grundlagen::ohne_leerraum;
using grundlagen::ohne_leerraum_hinten;
using grundlagen::ohne_leerraum_vorn;

namespace {
struct Zeichen {
    char32_t wert;
    std::string_view utf8;
};

// Every character of the property, with its UTF-8 form.
constexpr Zeichen LEERRAUM[] = {
    {0x09, "\t"},
    {0x0A, "\n"},
    {0x0B, "\v"},
    {0x0C, "\f"},
    {0x0D, "\r"},
    {0x20, " "},
    {0x85, "\xC2\x85"},
    {0xA0, "\xC2\xA0"},
    {0x1680, "\xE1\x9A\x80"},
    {0x2000, "\xE2\x80\x80"},
    {0x2001, "\xE2\x80\x81"},
    {0x2002, "\xE2\x80\x82"},
    {0x2003, "\xE2\x80\x83"},
    {0x2004, "\xE2\x80\x84"},
    {0x2005, "\xE2\x80\x85"},
    {0x2006, "\xE2\x80\x86"},
    {0x2007, "\xE2\x80\x87"},
    {0x2008, "\xE2\x80\x88"},
    {0x2009, "\xE2\x80\x89"},
    {0x200A, "\xE2\x80\x8A"},
    {0x2028, "\xE2\x80\xA8"},
    {0x2029, "\xE2\x80\xA9"},
    {0x202F, "\xE2\x80\xAF"},
    {0x205F, "\xE2\x81\x9F"},
    {0x3000, "\xE3\x80\x80"},
};

// Neighbours and look-alikes that are no white space: zero width space, Mongolian vowel
// separator, word joiner, byte order mark, and the code points beside each range.
constexpr Zeichen KEIN_LEERRAUM[] = {
    {0x08, "\b"},
    {0x0E, "\x0E"},
    {0x1F, "\x1F"},
    {0x21, "!"},
    {0x84, "\xC2\x84"},
    {0x86, "\xC2\x86"},
    {0x9F, "\xC2\x9F"},
    {0xA1, "\xC2\xA1"},
    {0x167F, "\xE1\x99\xBF"},
    {0x1681, "\xE1\x9A\x81"},
    {0x180E, "\xE1\xA0\x8E"},
    {0x1FFF, "\xE1\xBF\xBF"},
    {0x200B, "\xE2\x80\x8B"},
    {0x2027, "\xE2\x80\xA7"},
    {0x202A, "\xE2\x80\xAA"},
    {0x202E, "\xE2\x80\xAE"},
    {0x2030, "\xE2\x80\xB0"},
    {0x205E, "\xE2\x81\x9E"},
    {0x2060, "\xE2\x81\xA0"},
    {0x2FFF, "\xE2\xBF\xBF"},
    {0x3001, "\xE3\x80\x81"},
    {0xFEFF, "\xEF\xBB\xBF"},
};
} // namespace

TEST(Leerraum, JedesZeichenDerEigenschaftFaelltAnBeidenEnden) {
    for (const auto& z : LEERRAUM) {
        SCOPED_TRACE(testing::PrintToString(std::string(z.utf8)));
        EXPECT_TRUE(ist_leerraum(z.wert));
        const std::string text = std::string(z.utf8) + "a" + std::string(z.utf8) + "b" +
                                 std::string(z.utf8) + std::string(z.utf8);
        EXPECT_EQ(ohne_leerraum_hinten(text),
                  std::string(z.utf8) + "a" + std::string(z.utf8) + "b");
        EXPECT_EQ(ohne_leerraum_vorn(text),
                  "a" + std::string(z.utf8) + "b" + std::string(z.utf8) + std::string(z.utf8));
        EXPECT_EQ(ohne_leerraum_hinten(z.utf8), "");
        EXPECT_EQ(ohne_leerraum_vorn(z.utf8), "");
    }
}

TEST(Leerraum, NachbarnUndDoppelgaengerBleiben) {
    for (const auto& z : KEIN_LEERRAUM) {
        SCOPED_TRACE(testing::PrintToString(std::string(z.utf8)));
        EXPECT_FALSE(ist_leerraum(z.wert));
        const std::string text = std::string(z.utf8) + " x " + std::string(z.utf8);
        EXPECT_EQ(ohne_leerraum_hinten(text), text);
        EXPECT_EQ(ohne_leerraum_vorn(text), text);
    }
    EXPECT_FALSE(ist_leerraum(0xD800));
    EXPECT_FALSE(ist_leerraum(0x110000));
}

// Bytes that are no well-formed UTF-8 are never taken for white space, and do not hide the
// white space next to them.
TEST(Leerraum, FehlerhafteFolgenAnDenEnden) {
    struct Fall {
        std::string text, hinten, vorn;
    };
    for (const auto& f : std::vector<Fall>{
             {"", "", ""},
             {" \t\r\n", "", ""},
             {"a b", "a b", "a b"},
             {"\xE3\x80\x80 \xC2\xA0x\xE2\x80\xA8\n\xC2\x85", "\xE3\x80\x80 \xC2\xA0x",
              "x\xE2\x80\xA8\n\xC2\x85"},
             {"\x80 ", "\x80", "\x80 "},
             {" \x80", " \x80", "\x80"},
             {"\xE2\x80", "\xE2\x80", "\xE2\x80"},             // cut short
             {"\xC0\xA0", "\xC0\xA0", "\xC0\xA0"},             // overlong space
             {"\xE0\x80\xA0", "\xE0\x80\xA0", "\xE0\x80\xA0"}, // overlong space
             {"\xC2\xC2\x85", "\xC2", "\xC2\xC2\x85"},         // NEL after a cut lead
             {"\x80\x80\xE2\x80\x80", "\x80\x80", "\x80\x80\xE2\x80\x80"},
             {"\xE2\x80\x80\x80", "\xE2\x80\x80\x80", "\x80"}, // one continuation too many
             {"\xF0\xE2\x80\x80", "\xF0", "\xF0\xE2\x80\x80"},
             {"\xE2\x80\x80\xFF\xE2\x80\x80", "\xE2\x80\x80\xFF", "\xFF\xE2\x80\x80"},
         }) {
        SCOPED_TRACE(testing::PrintToString(f.text));
        EXPECT_EQ(ohne_leerraum_hinten(f.text), f.hinten);
        EXPECT_EQ(ohne_leerraum_vorn(f.text), f.vorn);
    }
}

TEST(Leerraum, BeideEnden) {
    EXPECT_EQ(ohne_leerraum("\u2028 ab c\u0085\u00a0\n"), "ab c");
    EXPECT_EQ(ohne_leerraum("\u200b"), "\u200b"); // zero width space is no white space
    EXPECT_EQ(ohne_leerraum("  "), "");
    EXPECT_EQ(ohne_leerraum("x\xe2\x80"), "x\xe2\x80");
}
