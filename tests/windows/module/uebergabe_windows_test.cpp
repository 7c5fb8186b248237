// The installer hand-over on Windows: the command line as powershell.exe receives it, and
// the temporary folder when the system names no local application data folder.
#include "plattform/plattform.hpp"
#include "update/suchen.hpp"
#include "update/uebergabe.hpp"
#include "update/welt_fixture.hpp"
#include "windows/module/lokale_daten.hpp"

#include <gtest/gtest.h>

namespace {

std::string lesen(const std::string& pfad) {
    auto r = plattform::datei_lesen(pfad);
    return r ? *r : "<fehlt>";
}

class UebergabeWindows : public UpdateWelt {
  protected:
    Ergebnis<void> uebergeben(bool wieder_verbinden) {
        dienst.setzen({});
        auto angebot = update_suchen(e);
        if (!angebot || !angebot->has_value()) return fehler("kein Angebot");
        return installer_uebergeben(**angebot, wieder_verbinden, e, [](std::string) {});
    }
    std::string befehlszeile() const { return lesen(protokoll + ".zeile"); }
};

std::string verdoppelt(std::string pfad) {
    pfad.replace(pfad.find("O'Neil"), 6, "O''Neil");
    return pfad;
}

} // namespace

// CreateProcessW's line, byte for byte: the program in quotes, the bare switches, and the
// command in one quoted argument whose single quotes PowerShell reads.
TEST_F(UebergabeWindows, BefehlszeileKommtByteGenauAn) {
    ASSERT_TRUE(uebergeben(true));
    ASSERT_EQ(powershell_argumente().size(), 5u);
    EXPECT_EQ(befehlszeile(), "\"powershell.exe\" -NoProfile -WindowStyle Hidden -Command "
                              "\"Start-Sleep -Seconds 1; Start-Process -FilePath '" +
                                  verdoppelt(installer_pfad()) +
                                  "' -ArgumentList '/S' -Verb RunAs -Wait; Start-Process "
                                  "-FilePath '" +
                                  *plattform::programm_pfad() + "' -ArgumentList '--verbinden'\"");
}

TEST_F(UebergabeWindows, OhneLokalenDatenordnerImTemporaerenOrdner) {
    // A known folder that does not exist is not named by the system.
    LokaleDatenUmleitung fehlt(pfad(ordner, {"fehlt"}));
    ASSERT_FALSE(plattform::ordner_lokal());
    const std::string temp_ordner = pfad(plattform::ordner_temp(), {"veltovpn"});
    plattform::ordner_entfernen(temp_ordner);
    ASSERT_TRUE(uebergeben(false));
    const std::string installer = pfad(temp_ordner, {"veltovpn-setup-0.2.6.exe"});
    EXPECT_EQ(lesen(installer), welt::UpdateDienst::installer());
    auto args = powershell_argumente();
    ASSERT_EQ(args.size(), 5u);
    EXPECT_NE(args[4].find("-FilePath '" + installer + "'"), std::string::npos) << args[4];
    plattform::ordner_entfernen(temp_ordner);
}
