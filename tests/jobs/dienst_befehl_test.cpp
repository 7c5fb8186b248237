/*
 * Checks that the PowerShell command doubles both the plain apostrophe and U+2019 in the program's
 * path, since PowerShell ends a single-quoted string at either.
 */
#include "konto/dienst_befehl.hpp"

#include <gtest/gtest.h>

TEST(DienstBefehl, PfadMitHochkommaWirdVerdoppelt) {
    EXPECT_EQ(dienst_befehl("C:\\Programme\\O'Neil\\app.exe"),
              "Start-Process -FilePath 'C:\\Programme\\O''Neil\\app.exe' -ArgumentList "
              "'--dienst-installieren' -Verb RunAs -Wait -WindowStyle Hidden");
    EXPECT_EQ(dienst_befehl("C:\\a\u2019b\\x.exe"),
              "Start-Process -FilePath 'C:\\a\u2019\u2019b\\x.exe' -ArgumentList "
              "'--dienst-installieren' -Verb RunAs -Wait -WindowStyle Hidden");
}
