// Environment, paths, known folders, data protection, randomness, files, access lists.
#include <windows.h>
// after windows.h
#include "plattform/dateistrom.hpp"
#include "plattform/plattform.hpp"
#include "plattform/windows/breit.hpp"
#include "plattform/windows/wine.hpp"
#include "plattform/windows/zugriff.hpp"
#include "pruefung.hpp"

#include <aclapi.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sddl.h>
#include <vector>

namespace {
// Checks the Windows platform layer against the real system: environment, paths, files, DPAPI,
// random bytes and access lists. File cases take a path below the temporary folder from
// testordner, which clears what an earlier run left but does not create the folder, so each case
// creates it and removes it at the end. The access list cases share two helpers:
// gespeicherte_liste_pruefen reads a list back from disk and hands it to liste_pruefen, which also
// checks descriptors straight from memory. Checks do not stop a case, so results are tested again
// before they are dereferenced.
std::string testordner(const char* name) {
    std::string pfad = plattform::pfad_verbinden(plattform::ordner_temp(), name);
    plattform::ordner_entfernen(pfad);
    return pfad;
}
} // namespace

FALL(umgebung_als_utf8_und_fehlend_bei_ungueltigem_utf16) {
    // The last character lies outside the basic plane: a surrogate pair in UTF-16, but the four
    // bytes F0 9F 98 80 in UTF-8.
    SetEnvironmentVariableW(L"VELTO_TEST", L"C:\\Daten\\\u00e4\u2013\U0001F600");
    PRUEFE_GLEICH(plattform::umgebung("VELTO_TEST").value_or("?"),
                  std::string("C:\\Daten\\ä–\xF0\x9F\x98\x80"));
    // An empty value is present, not missing. GetEnvironmentVariableW returns length 0 for both,
    // and only the last error tells them apart; the "?" fallback would reveal a mix-up.
    SetEnvironmentVariableW(L"VELTO_TEST", L"");
    PRUEFE_GLEICH(plattform::umgebung("VELTO_TEST").value_or("?"), std::string(""));
    // A high surrogate followed by 'b' has no partner, so the value has no valid UTF-8 form and
    // must count as missing.
    const wchar_t einsam[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
    SetEnvironmentVariableW(L"VELTO_TEST", einsam);
    PRUEFE(!plattform::umgebung("VELTO_TEST").has_value());
    // A null value deletes the variable, unlike the empty string above.
    SetEnvironmentVariableW(L"VELTO_TEST", nullptr);
    PRUEFE(!plattform::umgebung("VELTO_TEST").has_value());
    // A value longer than the first buffer.
    std::wstring lang(5000, L'x');
    SetEnvironmentVariableW(L"VELTO_TEST", lang.c_str());
    PRUEFE_GLEICH(plattform::umgebung("VELTO_TEST").value_or("?").size(), size_t{5000});
    // The environment belongs to the whole process, so the variable is removed before other cases
    // run.
    SetEnvironmentVariableW(L"VELTO_TEST", nullptr);
}

FALL(erstes_argument_als_utf8_und_fehlend_bei_ungueltigem_utf16) {
    // The argument vectors mimic wmain: the program name sits at index 0, so the first argument is
    // index 1. The lone low surrogate 0xDC00 cannot become UTF-8.
    wchar_t programm[] = L"veltovpn.exe", dienst[] = L"--dienst", umlaut[] = L"\u00e4\u2013",
            einsam[] = {L'a', static_cast<wchar_t>(0xDC00), 0};
    wchar_t* nur_programm[] = {programm, nullptr};
    wchar_t* mit_dienst[] = {programm, dienst, umlaut, nullptr};
    wchar_t* mit_umlaut[] = {programm, umlaut, nullptr};
    wchar_t* mit_einsamem[] = {programm, einsam, nullptr};
    // A count of 1 means there is only the program name, hence no first argument.
    PRUEFE(!plattform::erstes_argument(1, nur_programm).has_value());
    PRUEFE_GLEICH(plattform::erstes_argument(3, mit_dienst).value_or("?"), std::string("--dienst"));
    PRUEFE_GLEICH(plattform::erstes_argument(2, mit_umlaut).value_or("?"), std::string("ä–"));
    PRUEFE(!plattform::erstes_argument(2, mit_einsamem).has_value());
}

FALL(programmpfad_und_pfade) {
    auto pfad = plattform::programm_pfad();
    PRUEFE(pfad.has_value());
    // Ties the case to the file name of the test program; renaming the executable breaks this
    // check.
    if (pfad) PRUEFE(pfad->ends_with("test_windows.exe"));
    PRUEFE_GLEICH(plattform::pfad_verbinden("C:\\a", "b"), std::string("C:\\a\\b"));
    // A separator already at the end is not doubled.
    PRUEFE_GLEICH(plattform::pfad_verbinden("C:\\a\\", "b"), std::string("C:\\a\\b"));
    PRUEFE_GLEICH(plattform::elternordner("C:\\a\\b.exe").value_or("?"), std::string("C:\\a"));
    // The root keeps its backslash, because "C:" alone means the current folder on that drive. A
    // bare file name has no parent at all.
    PRUEFE_GLEICH(plattform::elternordner("C:\\b.exe").value_or("?"), std::string("C:\\"));
    PRUEFE(!plattform::elternordner("b.exe").has_value());
}

FALL(bekannte_ordner_existieren) {
    auto roaming = plattform::ordner_roaming();
    auto lokal = plattform::ordner_lokal();
    PRUEFE(roaming.has_value() && plattform::existiert(*roaming));
    PRUEFE(lokal.has_value() && plattform::existiert(*lokal));
    PRUEFE(plattform::existiert(plattform::ordner_temp()));
}

FALL(datenschutz_hin_und_zurueck) {
    // The length is given because the text holds a NUL: 8 bytes, the NUL, 6 for "token " and 2 for
    // the umlaut make 17. Without it the string would end after "geheimes".
    std::string klar("geheimes\0token \xC3\xA4", 17);
    auto geschuetzt = plattform::daten_schuetzen(klar);
    PRUEFE(geschuetzt.ok());
    if (!geschuetzt) return;
    PRUEFE(geschuetzt->find("geheimes") == std::string::npos);
    auto zurueck = plattform::daten_entschuetzen(*geschuetzt);
    PRUEFE(zurueck.ok());
    if (zurueck) PRUEFE_GLEICH(*zurueck, klar);
    // Empty input must still give a blob that can be opened again.
    auto leer = plattform::daten_schuetzen("");
    PRUEFE(leer.ok());
    if (leer) PRUEFE_GLEICH(plattform::daten_entschuetzen(*leer).ok(), true);
    std::string kaputt = *geschuetzt;
    // XOR with a nonzero value is certain to change the byte, so the damaged copy differs from the
    // blob in exactly one place and DPAPI's integrity check must refuse it.
    kaputt[kaputt.size() / 2] ^= 0x55;
    PRUEFE(!plattform::daten_entschuetzen(kaputt).ok());
    PRUEFE(!plattform::daten_entschuetzen("kein schutz").ok());
}

FALL(zufall_fuellt_und_wiederholt_sich_nicht) {
    std::vector<std::uint8_t> a(64), b(64);
    PRUEFE(plattform::zufall_system(a).ok());
    PRUEFE(plattform::zufall_system(b).ok());
    // Two independent fills of 64 bytes agree with a chance of 1 in 2^512, so equality means the
    // source repeats or did not write.
    PRUEFE(a != b);
    PRUEFE(a != std::vector<std::uint8_t>(64, 0));
    // 3 MiB in one request. The vector starts out zeroed, so a fill that stopped early would leave
    // the last 64 bytes at zero.
    std::vector<std::uint8_t> gross(3u << 20);
    PRUEFE(plattform::zufall_system(gross).ok());
    PRUEFE(std::vector<std::uint8_t>(gross.end() - 64, gross.end()) !=
           std::vector<std::uint8_t>(64, 0));
}

FALL(datei_ersetzen_tauscht_den_inhalt) {
    std::string ordner = testordner("velto-ersetzen");
    // Neither the test folder nor "tief" exists yet, so this also shows that missing parents are
    // created.
    PRUEFE(plattform::ordner_anlegen(plattform::pfad_verbinden(ordner, "tief\\unten")).ok());
    std::string ziel = plattform::pfad_verbinden(ordner, "konto.json");
    std::string neu = plattform::pfad_verbinden(ordner, "konto.neu");
    PRUEFE(plattform::datei_schreiben(ziel, "alt").ok());
    PRUEFE(plattform::datei_schreiben(neu, "neu \xE2\x80\x93 inhalt", true).ok());
    // The target already exists and must be overwritten; afterwards the source name is gone, which
    // is why the same call fails the second time.
    PRUEFE(plattform::datei_ersetzen(neu, ziel).ok());
    PRUEFE_GLEICH(plattform::datei_lesen(ziel).ok() ? *plattform::datei_lesen(ziel) : "?",
                  std::string("neu \xE2\x80\x93 inhalt"));
    PRUEFE(!plattform::existiert(neu));
    PRUEFE(!plattform::datei_ersetzen(neu, ziel).ok());
    PRUEFE(!plattform::datei_lesen(neu).ok());
    PRUEFE(plattform::datei_loeschen(ziel));
    // Deleting a missing file reports false, as does removing a missing folder below.
    PRUEFE(!plattform::datei_loeschen(ziel));
    PRUEFE(plattform::ordner_entfernen(ordner));
    PRUEFE(!plattform::existiert(ordner));
    PRUEFE(!plattform::ordner_entfernen(ordner));
}

FALL(begrenztes_lesen_nur_von_dateien_auf_der_platte) {
    std::string ordner = testordner("velto-begrenzt");
    PRUEFE(plattform::ordner_anlegen(ordner).ok());
    std::string datei = plattform::pfad_verbinden(ordner, "konto.json");
    PRUEFE(plattform::datei_schreiben(datei, "12345").ok());
    // The limit is inclusive: 5 bytes pass with a limit of 5, while a limit of 4 gives 223
    // (ERROR_FILE_TOO_LARGE) and not a shortened text.
    auto gelesen = plattform::datei_lesen_begrenzt(datei, 5);
    PRUEFE_GLEICH(gelesen.ok() ? *gelesen : "?", std::string("12345"));
    auto zu_lang = plattform::datei_lesen_begrenzt(datei, 4);
    PRUEFE(!zu_lang.ok());
    if (!zu_lang) PRUEFE(zu_lang.fehler().ends_with("(os error 223)"));
    // A folder and a device (NUL is a character device, not a file on a disk).
    PRUEFE(!plattform::datei_lesen_begrenzt(ordner, 100).ok());
    auto geraet = plattform::datei_lesen_begrenzt("NUL", 100);
    PRUEFE(!geraet.ok());
    // 222 is ERROR_BAD_FILE_TYPE: the device opens, but is refused for its kind.
    if (!geraet) PRUEFE(geraet.fehler().ends_with("(os error 222)"));
    PRUEFE(!plattform::datei_lesen_begrenzt(plattform::pfad_verbinden(ordner, "fehlt"), 100).ok());

    auto a = plattform::datei_angabe(datei);
    PRUEFE(a.art == plattform::Dateiart::Datei);
    PRUEFE_GLEICH(a.groesse, std::uint64_t{5});
    PRUEFE(plattform::datei_angabe(ordner).art == plattform::Dateiart::Anderes);
    PRUEFE(plattform::datei_angabe("NUL").art == plattform::Dateiart::Anderes);
    PRUEFE(plattform::datei_angabe(plattform::pfad_verbinden(ordner, "fehlt")).art ==
           plattform::Dateiart::Fehlt);
    // Here the parent is missing too. Windows reports that as "path not found" (3) instead of
    // "file not found" (2), and both must come out as Fehlt.
    PRUEFE(plattform::datei_angabe(ordner + "\\fehlt\\auch").art == plattform::Dateiart::Fehlt);
    PRUEFE(plattform::ordner_entfernen(ordner));
}

FALL(dateistrom_schreibt_und_liest_stueckweise) {
    std::string pfad = plattform::pfad_verbinden(plattform::ordner_temp(), "velto-strom.bin");
    auto aus = plattform::Dateistrom::erstellen(pfad);
    PRUEFE(aus.ok());
    if (!aus) return;
    // Each piece is far larger than the 4096-byte read buffer, so reads and writes do not line up:
    // three pieces make 210000 bytes, at least 52 reads.
    std::vector<std::uint8_t> stueck(70000);
    for (size_t i = 0; i < stueck.size(); ++i)
        stueck[i] = static_cast<std::uint8_t>(i * 7);
    for (int i = 0; i < 3; ++i) {
        auto n = aus->schreiben(stueck);
        PRUEFE(n.ok() && *n == stueck.size());
    }
    // Closed before the file is opened for reading, so that the data is complete and no writing
    // handle is in the way.
    PRUEFE(aus->schliessen().ok());
    auto ein = plattform::Dateistrom::oeffnen(pfad);
    PRUEFE(ein.ok());
    if (!ein) return;
    std::vector<std::uint8_t> alles, puffer(4096);
    for (;;) {
        auto n = ein->lesen(puffer);
        PRUEFE(n.ok());
        // Zero bytes mark the end of the file; a failed read has to leave the loop as well, or it
        // would never finish.
        if (!n || *n == 0) break;
        // Only the first *n bytes are new; the rest of the buffer may still hold the previous
        // read.
        alles.insert(alles.end(), puffer.begin(), puffer.begin() + static_cast<long>(*n));
    }
    PRUEFE_GLEICH(alles.size(), stueck.size() * 3);
    // Compares the third piece, which starts at 2 * 70000. The pattern repeats every 256 bytes and
    // 70000 is no multiple of that, so a shifted piece would show.
    PRUEFE(std::equal(stueck.begin(), stueck.end(), alles.begin() + 140000));
    // An open handle can keep Windows from deleting the file.
    PRUEFE(ein->schliessen().ok());
    PRUEFE(plattform::datei_loeschen(pfad));
    PRUEFE(!plattform::Dateistrom::oeffnen(pfad).ok());
}

namespace {
// Protected, exactly LocalSystem and Administrators with full access.
void liste_pruefen(PSECURITY_DESCRIPTOR sd) {
    SECURITY_DESCRIPTOR_CONTROL steuerung = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(sd, &steuerung, &revision);
    // The protected flag keeps entries of the parent folder from being inherited into this list.
    PRUEFE((steuerung & SE_DACL_PROTECTED) != 0);
    BOOL vorhanden = FALSE, standard = FALSE;
    PACL dacl = nullptr;
    PRUEFE(GetSecurityDescriptorDacl(sd, &vorhanden, &dacl, &standard) && vorhanden && dacl);
    // A missing list grants everyone full access, so it counts as a failure, and the loop below
    // could not read it.
    if (dacl == nullptr) return;
    // Two entries, with both accounts found below, leave no room for a third account or a
    // duplicate.
    PRUEFE_GLEICH(static_cast<int>(dacl->AceCount), 2);
    bool system = false, admins = false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) continue;
        auto* erlaubt = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        PRUEFE_GLEICH(static_cast<int>(erlaubt->Header.AceType), ACCESS_ALLOWED_ACE_TYPE);
        // The SID is stored inside the entry; SidStart is merely its first DWORD, so its address
        // serves as the SID pointer.
        PSID sid = &erlaubt->SidStart;
        system = system || IsWellKnownSid(sid, WinLocalSystemSid);
        admins = admins || IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
        // All bits must be set; an entry with read access alone would fail.
        PRUEFE((erlaubt->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS);
    }
    PRUEFE(system);
    PRUEFE(admins);
}

// Reads the stored list back. Wine keeps no stored list: it derives one from the Unix mode
// (owner, SYSTEM, and Everyone when others may read), so there only Everyone's absence shows.
void gespeicherte_liste_pruefen(const std::string& pfad) {
    auto w = plattform::win::breit(pfad);
    PSECURITY_DESCRIPTOR sd = nullptr;
    PACL dacl = nullptr;
    DWORD code = GetNamedSecurityInfoW(w->c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                       nullptr, nullptr, &dacl, nullptr, &sd);
    PRUEFE_GLEICH(code, DWORD{ERROR_SUCCESS});
    // Without success there is no descriptor to examine or to release.
    if (code != ERROR_SUCCESS) return;
    // The system allocates the descriptor and the caller must free it. dacl points into that same
    // block, so the owner has to live until the checks are done.
    plattform::win::Lokal<void> deskriptor(sd);
    if (!plattform::win::unter_wine()) {
        liste_pruefen(sd);
    } else if (dacl != nullptr) {
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* ace = nullptr;
            if (GetAce(dacl, i, &ace))
                PRUEFE(
                    !IsWellKnownSid(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, WinWorldSid));
        }
    }
}
} // namespace

FALL(schutzliste_nur_system_und_administratoren) {
    // Folder and file get separate descriptors; both are checked in memory, before anything is
    // stored.
    for (bool ordner : {true, false}) {
        auto s = plattform::win::sicherheit_dienst(ordner);
        PRUEFE(s.ok());
        if (s) liste_pruefen(s->deskriptor());
    }
}

FALL(geschuetzte_datei_und_ordner_tragen_die_liste) {
    std::string ordner = testordner("velto-geschuetzt");
    std::string unter = plattform::pfad_verbinden(ordner, "VeltoVPN");
    // The test folder itself does not exist yet, so the call has to create the parent as well.
    PRUEFE(plattform::geschuetzten_ordner_anlegen(unter).ok());
    gespeicherte_liste_pruefen(unter);
    std::string datei = plattform::pfad_verbinden(unter, "VeltoVPN.conf");
    PRUEFE(plattform::geschuetzte_datei_schreiben(datei, "[Interface]\r\n").ok());
    gespeicherte_liste_pruefen(datei);
    // An existing file is replaced by a new one with the list; an existing folder gets it.
    std::string alt = plattform::pfad_verbinden(ordner, "alt.conf");
    PRUEFE(plattform::datei_schreiben(alt, "x").ok());
    PRUEFE(plattform::geschuetzte_datei_schreiben(alt, "neu").ok());
    gespeicherte_liste_pruefen(alt);
    PRUEFE_GLEICH(plattform::datei_lesen(alt).ok() ? *plattform::datei_lesen(alt) : "?",
                  std::string("neu"));
    std::string offen = plattform::pfad_verbinden(ordner, "offen");
    PRUEFE(plattform::ordner_anlegen(offen).ok());
    PRUEFE(plattform::geschuetzten_ordner_anlegen(offen).ok());
    // Left out under Wine: the folder was made by the ordinary call, and the list derived from its
    // Unix mode may still name Everyone.
    if (!plattform::win::unter_wine()) gespeicherte_liste_pruefen(offen);
    PRUEFE(plattform::ordner_entfernen(ordner));
}

FALL(systemfehler_mit_code) {
    std::string text = plattform::systemfehler_text(ERROR_FILE_NOT_FOUND);
    PRUEFE(text.ends_with(" (os error 2)"));
    // Some system text must stand before the code, not the suffix alone.
    PRUEFE(text.size() > std::string(" (os error 2)").size());
    // System messages normally end in a line break, which must be gone so the text fits on one
    // line.
    PRUEFE(text.find('\n') == std::string::npos);
    // The last error is kept per thread and other API calls may overwrite it, so it is read
    // straight after being set.
    SetLastError(ERROR_ACCESS_DENIED);
    PRUEFE(plattform::letzter_systemfehler().ends_with(" (os error 5)"));
}
