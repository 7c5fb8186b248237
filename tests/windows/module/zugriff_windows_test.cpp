// The protected access list of the service's folder and files: LocalSystem and the
// Administrators alone, inherited from no parent.
#include <windows.h>
// after windows.h
#include "plattform/plattform.hpp"
#include "plattform/windows/besitz.hpp"
#include "plattform/windows/breit.hpp"
#include "plattform/windows/wine.hpp"
#include "plattform/windows/zugriff.hpp"
#include "testordner.hpp"

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

namespace {
// Protected, exactly LocalSystem and Administrators with full access.
void liste_pruefen(PSECURITY_DESCRIPTOR sd) {
    SECURITY_DESCRIPTOR_CONTROL steuerung = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(sd, &steuerung, &revision);
    EXPECT_NE(steuerung & SE_DACL_PROTECTED, 0);
    BOOL vorhanden = FALSE, standard = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(sd, &vorhanden, &dacl, &standard) && vorhanden && dacl);
    EXPECT_EQ(static_cast<int>(dacl->AceCount), 2);
    bool system = false, admins = false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) continue;
        auto* erlaubt = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        EXPECT_EQ(static_cast<int>(erlaubt->Header.AceType), ACCESS_ALLOWED_ACE_TYPE);
        PSID sid = &erlaubt->SidStart;
        system = system || IsWellKnownSid(sid, WinLocalSystemSid);
        admins = admins || IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
        EXPECT_EQ(erlaubt->Mask & FILE_ALL_ACCESS, static_cast<DWORD>(FILE_ALL_ACCESS));
    }
    EXPECT_TRUE(system);
    EXPECT_TRUE(admins);
}

// Reads the stored list back. Wine keeps no stored list: it derives one from the Unix mode
// (owner, SYSTEM, and Everyone when others may read), so there only Everyone's absence shows.
void gespeicherte_liste_pruefen(const std::string& pfad) {
    SCOPED_TRACE(pfad);
    auto w = plattform::win::breit(pfad);
    ASSERT_TRUE(w.has_value());
    PSECURITY_DESCRIPTOR sd = nullptr;
    PACL dacl = nullptr;
    DWORD code = GetNamedSecurityInfoW(w->c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                       nullptr, nullptr, &dacl, nullptr, &sd);
    ASSERT_EQ(code, DWORD{ERROR_SUCCESS});
    plattform::win::Lokal<void> deskriptor(sd);
    if (!plattform::win::unter_wine()) {
        liste_pruefen(sd);
    } else if (dacl != nullptr) {
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* ace = nullptr;
            if (!GetAce(dacl, i, &ace)) continue;
            EXPECT_FALSE(
                IsWellKnownSid(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, WinWorldSid));
        }
    }
}
} // namespace

TEST(ZugriffWindows, SchutzlisteNurSystemUndAdministratoren) {
    for (bool ordner : {true, false}) {
        SCOPED_TRACE(ordner ? "Ordner" : "Datei");
        auto s = plattform::win::sicherheit_dienst(ordner);
        ASSERT_TRUE(s.ok()) << s.fehler();
        liste_pruefen(s->deskriptor());
    }
}

TEST(ZugriffWindows, GeschuetzteDateiUndOrdnerTragenDieListe) {
    const std::string ordner = testordner_anlegen("velto-geschuetzt-");
    const std::string unter = plattform::pfad_verbinden(ordner, "VeltoVPN");
    ASSERT_TRUE(plattform::geschuetzten_ordner_anlegen(unter).ok());
    gespeicherte_liste_pruefen(unter);
    const std::string datei = plattform::pfad_verbinden(unter, "VeltoVPN.conf");
    ASSERT_TRUE(plattform::geschuetzte_datei_schreiben(datei, "[Interface]\r\n").ok());
    gespeicherte_liste_pruefen(datei);
    // An existing file is replaced by a new one with the list; an existing folder gets it.
    const std::string alt = plattform::pfad_verbinden(ordner, "alt.conf");
    ASSERT_TRUE(plattform::datei_schreiben(alt, "x").ok());
    EXPECT_TRUE(plattform::geschuetzte_datei_schreiben(alt, "neu").ok());
    gespeicherte_liste_pruefen(alt);
    auto gelesen = plattform::datei_lesen(alt);
    EXPECT_EQ(gelesen.ok() ? *gelesen : gelesen.fehler(), "neu");
    const std::string offen = plattform::pfad_verbinden(ordner, "offen");
    ASSERT_TRUE(plattform::ordner_anlegen(offen).ok());
    EXPECT_TRUE(plattform::geschuetzten_ordner_anlegen(offen).ok());
    if (!plattform::win::unter_wine()) gespeicherte_liste_pruefen(offen);
    EXPECT_TRUE(plattform::ordner_entfernen(ordner));
}
