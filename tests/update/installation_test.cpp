#include "plattform/plattform.hpp"
#include "testordner.hpp"
#include "update/installation.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

TEST(PowerShell, PfadMitApostrophUndUngueltigenBytes) {
    EXPECT_EQ(pfad_fuer_powershell("C:\\Users\\O'Neil\\AppData\\Local\\veltovpn\\s.exe"),
              "C:\\Users\\O''Neil\\AppData\\Local\\veltovpn\\s.exe");
    EXPECT_EQ(pfad_fuer_powershell("/tmp/a\xff'b"), "/tmp/a\uFFFD''b");
}

TEST(PowerShell, Befehlstext) {
    const std::string installer = "C:\\Users\\O'Neil\\AppData\\Local\\veltovpn\\setup.exe";
    EXPECT_EQ(powershell_befehl(installer, std::string("C:\\Program Files\\VeltoVPN\\veltovpn.exe"),
                                false),
              "Start-Sleep -Seconds 1; Start-Process -FilePath "
              "'C:\\Users\\O''Neil\\AppData\\Local\\veltovpn\\setup.exe' -ArgumentList '/S' "
              "-Verb RunAs -Wait; Start-Process -FilePath "
              "'C:\\Program Files\\VeltoVPN\\veltovpn.exe'");
    EXPECT_EQ(powershell_befehl("s.exe", std::string("v.exe"), true),
              "Start-Sleep -Seconds 1; Start-Process -FilePath 's.exe' -ArgumentList '/S' -Verb "
              "RunAs -Wait; Start-Process -FilePath 'v.exe' -ArgumentList '--verbinden'");
    EXPECT_EQ(powershell_befehl("s.exe", std::nullopt, false),
              "Start-Sleep -Seconds 1; Start-Process -FilePath 's.exe' -ArgumentList '/S' -Verb "
              "RunAs -Wait; Start-Process -FilePath ''");
}

TEST(Pruefsumme, GrossKleinschreibungUndForm) {
    const std::string d = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
    std::string gross = d;
    for (char& c : gross)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(pruefsumme_gleich(d, d));
    EXPECT_TRUE(pruefsumme_gleich(d, gross));
    EXPECT_FALSE(pruefsumme_gleich(d, " " + d));
    EXPECT_FALSE(pruefsumme_gleich(d, d + " "));
    EXPECT_FALSE(pruefsumme_gleich(d, "0x" + d));
    EXPECT_FALSE(pruefsumme_gleich(d, d.substr(0, 63)));
    EXPECT_FALSE(pruefsumme_gleich(d, ""));
}

namespace {
struct TempOrdner {
    std::string pfad;
    TempOrdner() : pfad(testordner_anlegen("velto_update_")) {}
    ~TempOrdner() { plattform::ordner_entfernen(pfad); }
};

void schreiben(const std::string& pfad, const std::string& inhalt) {
    std::ofstream(pfad, std::ios::binary) << inhalt;
}
} // namespace

TEST(Pruefsumme, DateiInStueckenUndGrenze) {
    TempOrdner t;
    const std::string pfad = t.pfad + "/d";
    schreiben(pfad, "test");
    EXPECT_EQ(*datei_pruefsumme(pfad),
              "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");

    // Larger than one read: the pieces join to the digest of the whole.
    schreiben(pfad, std::string(65'536 * 2 + 17, 'a'));
    EXPECT_EQ(*datei_pruefsumme(pfad),
              "c5e33faedb41ecc23507197af1d853212ff36641279638ebc1288c90f417404f");

    schreiben(pfad, std::string(100, 'x'));
    EXPECT_TRUE(datei_pruefsumme(pfad, 100));
    EXPECT_EQ(datei_pruefsumme(pfad, 99).fehler(), "Datei zu groß");

    auto fehlt = datei_pruefsumme(t.pfad + "/fehlt");
    ASSERT_FALSE(fehlt);
    EXPECT_NE(fehlt.fehler().find("(os error 2)"), std::string::npos) << fehlt.fehler();
}
