// The strict parse: exactly one RFC 8259 value, valid UTF-8, bounded nesting.
#include "datensaetze/json.hpp"

#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

namespace {

struct Fall {
    std::string text;
    bool gueltig;
};

// Checks validity alone; the tests further down look at the parsed values.
void pruefen(const std::vector<Fall>& faelle) {
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(json::parsen(f.text).has_value(), f.gueltig);
    }
}

// Repeats the opening part, then the closing part: depth 2 with brackets gives "[[]]". With {"a":
// as the opening part the innermost value is missing, and the caller has to insert one.
std::string verschachtelt(int tiefe, const char* auf, const char* zu) {
    std::string t;
    for (int i = 0; i < tiefe; ++i)
        t += auf;
    for (int i = 0; i < tiefe; ++i)
        t += zu;
    return t;
}

} // namespace

// The texts with a NUL byte need the s suffix. Built from a plain literal they would end at the
// NUL, and "{}\0" would be tested as the valid "{}".
TEST(JsonParsen, GenauEinWertMitWeissraumDrumherum) {
    pruefen({
        {"{}", true},
        {" \t\r\n{} \t\r\n", true},
        {"{}\n", true},
        {"\"text\"", true},
        {"0", true},
        {"null", true},
        {"", false},
        {" \n", false},
        {"{} x", false},
        {"{}{}", false},
        {"{},", false},
        {"{}\0"s, false},
        {"{}\0x"s, false},
        {"[\"a\0\"]"s, false},
        {"{}\v", false},
        {"{}\f", false},
        {"{}\xC2\xA0", false},     // no-break space is no JSON white space
        {"\xEF\xBB\xBF{}", false}, // byte-order mark
        {"\xEF\xBB{}", false},
    });
}

// Everything here is refused but the last case, which gathers the less common forms that must
// pass: -0, both exponent spellings and the short escapes.
TEST(JsonParsen, StrengNachRfc8259) {
    pruefen({
        {"// x\n{}", false},
        {"{/* x */}", false},
        {"[1,]", false},
        {R"({"a":1,})", false},
        {"{a:1}", false},
        {"{'a':1}", false},
        {"[01]", false},
        {"[-01]", false},
        {"[+1]", false},
        {"[.5]", false},
        {"[1.]", false},
        {"[1e]", false},
        {"[NaN]", false},
        {"[Infinity]", false},
        {"[True]", false},
        {"[\"a\x01\"]", false}, // raw control character inside a string
        {"[\"a\tb\"]", false},
        {R"(["\x"])", false},
        {R"(["\u12"])", false},
        {R"({"a" 1})", false},
        {R"({"a":1 "b":2})", false},
        {R"([-0, 1.5e-3, 1E+2, "\u00e4\"\\\/\b\f\n\r\t"])", true},
    });
}

TEST(JsonParsen, TexteSindGueltigesUtf8OhneEinzelneSurrogate) {
    pruefen({
        {"[\"ä€😀\"]", true},
        {"[\"\xFF\"]", false},
        {"[\"\xC0\xAF\"]", false},         // overlong
        {"[\"\xE0\x80\xAF\"]", false},     // overlong
        {"[\"\xED\xA0\x80\"]", false},     // surrogate encoded as UTF-8
        {"[\"\xF4\x90\x80\x80\"]", false}, // beyond U+10FFFF
        {"[\"\xE2\x82\"]", false},         // cut short
        {"[\"\x80\"]", false},             // lone continuation byte
        {"{\"\xFF\":1}", false},           // in a key
        {R"(["\ud83d\ude00"])", true},
        {R"(["\ud800"])", false},
        {R"(["\udc00"])", false},
        {R"(["\ud800x"])", false},
        {R"(["\ud800\u0041"])", false},
        {R"(["\ude00\ud83d"])", false},
        {R"({"\ud800":1})", false},
    });
}

TEST(JsonParsen, EscapesWerdenDekodiert) {
    auto w = json::parsen(R"({"k\u00e4y":"\ud83d\ude00\u0000\/"})");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->objekt.size(), 1u);
    EXPECT_EQ(w->objekt[0].first, "k\xC3\xA4y");
    // The length is needed because the text contains a NUL: four bytes for the emoji, one for the
    // NUL and one for the slash make 6.
    EXPECT_EQ(w->objekt[0].second.text, std::string("\xF0\x9F\x98\x80\0/", 6));
}

// Zahl is for plain digits up to 2^64 - 1. A sign, a fraction, an exponent or a larger value makes
// it AndereZahl, even where the value is whole, as in 1e3.
TEST(JsonParsen, ZahlenArten) {
    struct ZahlFall {
        const char* text;
        json::Wert::Art art;
        std::uint64_t zahl;
    };
    using A = json::Wert::Art;
    for (const auto& f : std::vector<ZahlFall>{
             {"0", A::Zahl, 0},
             {"18446744073709551615", A::Zahl, 18446744073709551615ull},
             {"18446744073709551616", A::AndereZahl, 0},
             {"-1", A::AndereZahl, 0},
             {"-0", A::AndereZahl, 0},
             {"1.0", A::AndereZahl, 0},
             {"1e3", A::AndereZahl, 0},
             {"0e0", A::AndereZahl, 0},
             // Beyond double's range: still valid JSON.
             {"1e400", A::AndereZahl, 0},
             {"-1e400", A::AndereZahl, 0},
         }) {
        SCOPED_TRACE(f.text);
        auto w = json::parsen(f.text);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->art, f.art);
        // The number is compared just for Zahl; the 0 in the other rows is a filler.
        if (f.art == A::Zahl) {
            EXPECT_EQ(w->zahl, f.zahl);
        }
    }
}

// Numbers too large for a double must parse at any depth and leave their neighbours untouched. The
// 400 nines show that this applies to long digit runs as well as to exponents, since a double ends
// near 1.8e308.
TEST(JsonParsen, RiesigeZahlenUeberallImBaum) {
    std::string lang(400, '9');
    auto w = json::parsen("[1e400,{\"a\":-1e999,\"b\":[" + lang + ",7]},\"1e400\",2E+999]");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->liste.size(), 4u);
    EXPECT_EQ(w->liste[0].art, json::Wert::Art::AndereZahl);
    // The path leads through the object at index 1 to its second member "b", whose list starts
    // with the 400 nines.
    EXPECT_EQ(w->liste[1].objekt[1].second.liste[0].art, json::Wert::Art::AndereZahl);
    EXPECT_EQ(w->liste[1].objekt[1].second.liste[1].zahl, 7u);
    EXPECT_EQ(w->liste[2].text, "1e400"); // a string stays a string
    EXPECT_EQ(w->liste[3].art, json::Wert::Art::AndereZahl);
    // Strings keep their digits, whatever quotes and backslashes stand around them.
    auto t = json::parsen(R"(["\"1e400",1e400,"a\\",-2e999,"1E999\\\"x",12345678901234567890123])");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->liste.size(), 6u);
    EXPECT_EQ(t->liste[0].text, "\"1e400");
    // The source holds an escaped backslash right before the closing quote. Taking that quote as
    // escaped would pull the following -2e999 into the text.
    EXPECT_EQ(t->liste[2].text, "a\\");
    EXPECT_EQ(t->liste[4].text, "1E999\\\"x");
    EXPECT_EQ(t->liste[5].art, json::Wert::Art::AndereZahl);
    // Many of them cost one extra parse, not one each.
    std::string viele = "[1e400";
    for (int i = 0; i < 3000; ++i)
        viele += ",1e400";
    EXPECT_TRUE(json::parsen(viele + "]"));
    // The stand-in never makes bad JSON good.
    EXPECT_FALSE(json::parsen("[1e400,]"));
    // From here a huge number stands next to a real syntax error, such as a second exponent, a
    // leading zero or a missing bracket, and the error has to win.
    EXPECT_FALSE(json::parsen("[1e400 x]"));
    EXPECT_FALSE(json::parsen("[1e400e5]"));
    EXPECT_FALSE(json::parsen("[1e400-1]"));
    EXPECT_FALSE(json::parsen("[01e400]"));
    EXPECT_FALSE(json::parsen("[1e400"));
}

// MAX_TIEFE itself is still allowed and one level more is refused, for arrays and objects alike.
TEST(JsonParsen, TiefeIstBegrenzt) {
    EXPECT_TRUE(json::parsen(verschachtelt(json::MAX_TIEFE, "[", "]")));
    EXPECT_FALSE(json::parsen(verschachtelt(json::MAX_TIEFE + 1, "[", "]")));
    // The opening part {"a": is 5 characters long, so this position lies right behind the last
    // one, where the 1 becomes the innermost value.
    EXPECT_TRUE(json::parsen(
        verschachtelt(json::MAX_TIEFE, "{\"a\":", "}").replace(json::MAX_TIEFE * 5, 0, "1")));
    // The 1 goes in here too, so the text is valid JSON and depth is the one reason left to refuse
    // it.
    EXPECT_FALSE(json::parsen(verschachtelt(json::MAX_TIEFE + 1, "{\"a\":", "}")
                                  .replace((json::MAX_TIEFE + 1) * 5, 0, "1")));
    // Far too deep, closed or not: refused without exhausting the stack.
    EXPECT_FALSE(json::parsen(verschachtelt(200000, "[", "]")));
    EXPECT_FALSE(json::parsen(std::string(200000, '[')));
    // Each repetition opens an object and an array, so this also reaches 200000 levels.
    EXPECT_FALSE(json::parsen(verschachtelt(100000, "{\"a\":[", "]}")));
}

// The parser keeps repeated keys instead of refusing or merging them, and mitglied picks the last.
// Code that wants to reject repeats can still see them in objekt.
TEST(JsonParsen, WiederholteSchluesselBleibenErhalten) {
    auto w = json::parsen(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->objekt.size(), 3u);
    const json::Wert* a = json::mitglied(*w, "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->zahl, 3u); // the last one counts
    EXPECT_EQ(json::mitglied(*w, "c"), nullptr);
    // The value of the first pair is the number 1; looking up a key in something that is no object
    // gives nullptr.
    EXPECT_EQ(json::mitglied(w->objekt[0].second, "a"), nullptr);
}

// A member that is a text, as the replies of sign-in, management and update are read.
TEST(JsonParsen, TextMitglied) {
    auto w = json::parsen(R"({"t":"x","z":1,"n":null,"d":"a","d":2,"e":2,"e":""})");
    ASSERT_TRUE(w);
    ASSERT_TRUE(json::text_mitglied(*w, "t"));
    EXPECT_EQ(*json::text_mitglied(*w, "t"), "x");
    // A number, a null and a missing key all give nullptr, so the caller can't tell them apart.
    EXPECT_EQ(json::text_mitglied(*w, "z"), nullptr);
    EXPECT_EQ(json::text_mitglied(*w, "n"), nullptr);
    EXPECT_EQ(json::text_mitglied(*w, "fehlt"), nullptr);
    EXPECT_EQ(json::text_mitglied(*w, "d"), nullptr); // the last one counts, and it is a number
    // An empty text counts as found: the pointer is set and the text behind it is empty.
    ASSERT_TRUE(json::text_mitglied(*w, "e"));
    EXPECT_EQ(*json::text_mitglied(*w, "e"), "");
    // An array has no members, even if it contains the text that is looked for.
    EXPECT_EQ(json::text_mitglied(*json::parsen(R"(["t"])"), "t"), nullptr);
}
