/*
 * Checks how version texts are split into numbers and compared, and which download file names are
 * accepted. The cases sit in tables, and each failure prints the input of its row while the loop
 * goes on.
 */
#include "update/version.hpp"

#include <gtest/gtest.h>

TEST(VersionsZahlen, Ziffernfolgen) {
    struct Fall {
        const char* text;
        std::vector<std::uint64_t> zahlen;
    };
    // Runs of ASCII digits become numbers, and separators in a row leave no empty entry. The
    // largest 64-bit value is kept; one more gives 0, and the numbers after an oversized run are
    // still read.
    const Fall faelle[] = {
        {"0.2.5", {0, 2, 5}},
        {"1.10b", {1, 10}},
        {"0.2.5-rc1", {0, 2, 5, 1}},
        {"1..2", {1, 2}},
        {"", {}},
        {"keine", {}},
        {"007.08", {7, 8}},
        {"18446744073709551615", {18446744073709551615u}},
        {"18446744073709551616", {0}},
        {"1.123456789012345678901.3", {1, 0, 3}}, // 21 digits
        {"1.٣.2", {1, 2}},                        // non-ASCII digits separate
    };
    for (const auto& f : faelle)
        EXPECT_EQ(versions_zahlen(f.text), f.zahlen) << f.text;
}

TEST(VersionsZahlen, FolgenAlsText) {
    std::vector<std::string_view> folgen;
    for (auto f : ziffernfolgen("v01-x22y"))
        folgen.push_back(f);
    // Compared as text because the leading zero of 01 must survive.
    EXPECT_EQ(folgen, (std::vector<std::string_view>{"01", "22"}));
}

TEST(VersionVergleich, GegenDieEigeneVersion) {
    struct Fall {
        const char* angeboten;
        int erwartet; // 1 newer, 0 equal, -1 older
    };
    const Fall faelle[] = {
        {"0.2.6", 1},     {"0.3", 1},   {"1.0", 1},     {"0.2.5.1", 1},
        {"0.2.5-rc1", 1}, {"0.2.5", 0}, {"0.2.5.0", 0}, {"V-0.2.5", 0},
        {"0.2.4", -1},    {"0.2", -1},  {"ohne", -1},   {"0.2.123456789012345678901", -1},
    };
    for (const auto& f : faelle) {
        auto o = versionen_vergleichen(f.angeboten, "0.2.5");
        int ist = o > 0 ? 1 : o < 0 ? -1 : 0;
        EXPECT_EQ(ist, f.erwartet) << f.angeboten;
    }
    // As plain text 0.2.10 would sort before 0.2.9.
    EXPECT_TRUE(versionen_vergleichen("0.2.10", "0.2.9") > 0);
}

TEST(Dateiname, Regel) {
    struct Fall {
        const char* name;
        bool gueltig;
    };
    // Windows device names are refused in any letter case when they form the part before the first
    // dot: nUl.tar.gz fails, x.CON passes. COM and LPT count only with exactly one digit, so
    // COM10.exe is allowed. A dot at the end is refused, one at the start is not.
    const Fall faelle[] = {
        {"setup-0.2.6_x64.exe", true},
        {"veltovpn.AppImage", true},
        {"", false},
        {"../setup.exe", false},
        {"C:setup.exe", false},
        {"a\\b.exe", false},
        {"setup 1.exe", false},
        {"setüp.exe", false},
        {"setup.exe?x=1", false},
        {"%2e%2e", false},
        {".", false},
        {"..", false},
        {"...", false},
        {"setup.exe.", false},
        {"setup.", false},
        {".veltovpn", true},
        {"setup..exe", true},
        {"CON", false},
        {"con", false},
        {"NUL.exe", false},
        {"nUl.tar.gz", false},
        {"PRN.txt", false},
        {"Aux", false},
        {"COM0", false},
        {"com9.exe", false},
        {"LPT1", false},
        {"lpt0.exe", false},
        {"COM10.exe", true},
        {"LPT", true},
        {"CONSOLE.exe", true},
        {"setup-CON.exe", true},
        {"NULL", true},
        {"x.CON", true},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(dateiname_gueltig(f.name), f.gueltig) << f.name;
}
