// Texts inside a single-quoted PowerShell string.
#include "grundlagen/powershell.hpp"

#include <gtest/gtest.h>

// PowerShell also takes the curly marks U+2018 to U+201B as single quotes, so each is doubled with
// itself, not replaced by an ASCII apostrophe. Two apostrophes in the text become four.
TEST(Hochkommas, Verdoppeln) {
    struct Fall {
        const char* text;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"O'Neil", "O''Neil"},
        {"ohne", "ohne"},
        {"", ""},
        {"\u2019", "\u2019\u2019"},
        {"a\u2018b\u201ac\u201bd", "a\u2018\u2018b\u201a\u201ac\u201b\u201bd"},
        {"\u201c\u2013\u2032", "\u201c\u2013\u2032"}, // double quote, dash, prime unchanged
        {"''", "''''"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(hochkommas_verdoppeln(f.text), f.erwartet) << f.text;
}

TEST(PowerShell, PfadMitApostrophUndUngueltigenBytes) {
    EXPECT_EQ(pfad_fuer_powershell("C:\\Users\\O'Neil\\AppData\\Local\\veltovpn\\s.exe"),
              "C:\\Users\\O''Neil\\AppData\\Local\\veltovpn\\s.exe");
    // The byte FF is never valid UTF-8, so it becomes U+FFFD; the apostrophe after it is still
    // doubled.
    EXPECT_EQ(pfad_fuer_powershell("/tmp/a\xff'b"), "/tmp/a\uFFFD''b");
}
