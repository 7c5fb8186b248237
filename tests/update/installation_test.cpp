/*
 * Pins the exact PowerShell text that waits a second, runs the installer elevated and silently,
 * and then starts the program again.
 */
#include "update/installation.hpp"

#include <gtest/gtest.h>
#include <string_view>

TEST(PowerShell, Befehlstext) {
    // The quote in O'Neil must come out doubled, since a lone one would end PowerShell's
    // single-quoted string.
    const std::string installer = "C:\\Users\\O'Neil\\AppData\\Local\\veltovpn\\setup.exe";
    EXPECT_EQ(powershell_befehl(installer, std::string("C:\\Program Files\\VeltoVPN\\veltovpn.exe"),
                                false),
              "Start-Sleep -Seconds 1; Start-Process -FilePath "
              "'C:\\Users\\O''Neil\\AppData\\Local\\veltovpn\\setup.exe' -ArgumentList '/S' "
              "-Verb RunAs -Wait; Start-Process -FilePath "
              "'C:\\Program Files\\VeltoVPN\\veltovpn.exe'");
    // The flag adds '--verbinden' to the restarted program only, not to the installer.
    EXPECT_EQ(powershell_befehl("s.exe", std::string("v.exe"), true),
              "Start-Sleep -Seconds 1; Start-Process -FilePath 's.exe' -ArgumentList '/S' -Verb "
              "RunAs -Wait; Start-Process -FilePath 'v.exe' -ArgumentList '--verbinden'");
    EXPECT_EQ(powershell_befehl("s.exe", std::nullopt, false),
              "Start-Sleep -Seconds 1; Start-Process -FilePath 's.exe' -ArgumentList '/S' -Verb "
              "RunAs -Wait; Start-Process -FilePath ''");
}
