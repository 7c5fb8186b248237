// Setting up the service: the command, and PowerShell run with it.
#include "jobs/dienst_einrichten.hpp"
#include "kanal/fertig_meldung.hpp"
#include "konto/jobwelt.hpp"
#include "plattform/plattform.hpp"
#include "testordner.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using jobtest::Protokoll;
using Namen = std::vector<std::string>;

// Inside a single-quoted PowerShell string two quotes stand for one literal quote; undoubled, the
// string for O'Neil would end after the O and the rest would be read as command text.
TEST(DienstBefehl, PfadMitHochkommaWirdVerdoppelt) {
    EXPECT_EQ(dienst_befehl("C:\\Programme\\O'Neil\\app.exe"),
              "Start-Process -FilePath 'C:\\Programme\\O''Neil\\app.exe' -ArgumentList "
              "'--dienst-installieren' -Verb RunAs -Wait -WindowStyle Hidden");
    // PowerShell takes U+2019 for a single quote as well, so it is doubled with itself and not
    // turned into the ASCII one.
    EXPECT_EQ(dienst_befehl("C:\\a\u2019b\\x.exe"),
              "Start-Process -FilePath 'C:\\a\u2019\u2019b\\x.exe' -ArgumentList "
              "'--dienst-installieren' -Verb RunAs -Wait -WindowStyle Hidden");
    // Bytes that are no UTF-8 stand as U+FFFD, as in the installer hand-over's command.
    EXPECT_EQ(dienst_befehl("C:\\a\xff'b\\x.exe"),
              "Start-Process -FilePath 'C:\\a\uFFFD''b\\x.exe' -ArgumentList "
              "'--dienst-installieren' -Verb RunAs -Wait -WindowStyle Hidden");
}

// The stand-in powershell.exe first on PATH: it records the arguments, each ended by a NUL
// byte, and ends with 1.
class DienstEinrichten : public ::testing::Test {
  protected:
    void SetUp() override {
        ordner_ = testordner_anlegen("veltovpn-ps-");
        alter_pfad_ = plattform::umgebung("PATH").value_or("");
        welt::umgebung_setzen("VELTO_POWERSHELL_PROTOKOLL",
                              plattform::pfad_verbinden(ordner_, "argumente").c_str());
        welt::umgebung_setzen("VELTO_POWERSHELL_CODE", "1");
#ifdef _WIN32
        std::string attrappe =
            *plattform::elternordner(*plattform::programm_pfad()) + "\\attrappen\\powershell";
        welt::umgebung_setzen("PATH", (attrappe + ";" + alter_pfad_).c_str());
#else
        welt::umgebung_setzen(
            "PATH", (VELTOVPN_QUELLEN "/tests/attrappen/powershell:" + alter_pfad_).c_str());
#endif
    }
    void TearDown() override {
        welt::umgebung_setzen("PATH", alter_pfad_.c_str());
        welt::umgebung_setzen("VELTO_POWERSHELL_PROTOKOLL", nullptr);
        welt::umgebung_setzen("VELTO_POWERSHELL_CODE", nullptr);
        std::filesystem::remove_all(ordner_);
    }
    // One argument a line.
    std::string argumente() {
        // If no log was written this reads as empty text, so it is the caller's comparison that
        // fails.
        std::ifstream f(plattform::pfad_verbinden(ordner_, "argumente"), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        std::string text = s.str();
        for (char& c : text)
            if (c == '\0') c = '\n';
        return text;
    }
    std::string ordner_, alter_pfad_;
};

TEST_F(DienstEinrichten, PowershellStartetDasProgrammErhoeht) {
    Protokoll p;
    mit_fertig(p.sender, [&] { dienst_einrichten(p.sender); });
    // A declined elevation (exit code 1 here) is no error.
    EXPECT_EQ(p.namen(), (Namen{"Fertig"}));
    std::string pfad = *plattform::programm_pfad();
    // The whole Start-Process text must arrive as one argument, hence no line break inside it. The
    // first -WindowStyle hides PowerShell's own window, the second that of the program it starts.
    EXPECT_EQ(argumente(), "-NoProfile\n-WindowStyle\nHidden\n-Command\nStart-Process -FilePath '" +
                               pfad +
                               "' -ArgumentList '--dienst-installieren' -Verb RunAs -Wait "
                               "-WindowStyle Hidden\n");
}

TEST_F(DienstEinrichten, OhnePowershellEinFehler) {
    welt::umgebung_setzen("PATH", "/nirgends");
    Protokoll p;
    mit_fertig(p.sender, [&] { dienst_einrichten(p.sender); });
    auto namen = p.namen();
    ASSERT_EQ(namen.size(), 2u);
    EXPECT_TRUE(namen[0].starts_with("Fehler:")) << namen[0];
    EXPECT_EQ(namen[1], "Fertig");
}

} // namespace
