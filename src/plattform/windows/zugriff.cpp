// Access lists of the files that hold secrets, and the protected folder and file of the
// tunnel's configuration, on Windows.
#include "zugriff.hpp"

#include "../plattform.hpp"
#include "breit.hpp"
#include "datei_schreiben.hpp"

#include <aclapi.h>
#include <sddl.h>

namespace plattform::win {

namespace {
// The system allocates the descriptor, and the returned Sicherheit takes it over.
Ergebnis<Sicherheit> aus_sddl(const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd,
                                                              nullptr))
        return fehler(letzter_systemfehler());
    return Sicherheit(sd);
}

// "P": protected, so no entry of the parent folder is inherited; FA: full access.
const wchar_t* dienst_sddl(bool ordner) {
    // OICI passes a folder's entries on to the files and subfolders created in it; a file has
    // nothing to pass them to, so its form omits the flags.
    return ordner ? L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)" : L"D:P(A;;FA;;;SY)(A;;FA;;;BA)";
}
} // namespace

// The result points into the descriptor and is not freed separately, so it must not outlive this
// object. A failed query and a descriptor without a list both give nullptr.
PACL Sicherheit::dacl() const {
    BOOL vorhanden = FALSE, standard = FALSE;
    PACL acl = nullptr;
    if (!GetSecurityDescriptorDacl(sd_.get(), &vorhanden, &acl, &standard) || !vorhanden)
        return nullptr;
    return acl;
}

// The structure is filled at each call, so the pointer matches the descriptor held now, even if
// the object was moved since an earlier call.
SECURITY_ATTRIBUTES* Sicherheit::attribute() {
    sa_.nLength = sizeof sa_;
    sa_.lpSecurityDescriptor = sd_.get();
    sa_.bInheritHandle = FALSE;
    return &sa_;
}

Ergebnis<Sicherheit> sicherheit_dienst(bool ordner) {
    return aus_sddl(dienst_sddl(ordner));
}

Ergebnis<Sicherheit> sicherheit_nur_benutzer() {
    HANDLE roh = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &roh))
        return fehler(letzter_systemfehler());
    Handle token(roh);
    DWORD groesse = 0;
    // This first call has no buffer and is expected to fail; it only reports the size needed. If
    // that stays 0, the query itself went wrong and the check below returns the error.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &groesse);
    std::string puffer(groesse, '\0');
    if (groesse == 0 ||
        !GetTokenInformation(token.get(), TokenUser, puffer.data(), groesse, &groesse))
        return fehler(letzter_systemfehler());
    // The SID it points to lies inside puffer too, so puffer must stay alive and unchanged until
    // the SID has been turned into text.
    auto* benutzer = reinterpret_cast<TOKEN_USER*>(puffer.data());
    wchar_t* roh_text = nullptr;
    if (!ConvertSidToStringSidW(benutzer->User.Sid, &roh_text))
        return fehler(letzter_systemfehler());
    Lokal<wchar_t> sid_text(roh_text);
    // For the SID S-1-5-18 this gives "D:P(A;;FA;;;S-1-5-18)": one entry, nothing inherited.
    return aus_sddl(std::wstring(L"D:P(A;;FA;;;") + sid_text.get() + L")");
}

Ergebnis<void> sicherheit_setzen(const std::wstring& pfad, bool ordner) {
    auto s = sicherheit_dienst(ordner);
    if (!s) return s.als_fehler();
    // Only the bare list is handed over, without the descriptor's control bits, so the "P" of the
    // SDDL text has to be repeated as the PROTECTED flag; otherwise the parent's entries could be
    // inherited again. Owner and group stay as they are.
    DWORD code =
        SetNamedSecurityInfoW(const_cast<wchar_t*>(pfad.c_str()), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, s->dacl(), nullptr);
    // The function returns its error code directly, so the text is made from that code and not
    // from GetLastError.
    if (code != ERROR_SUCCESS) return fehler(systemfehler_text(static_cast<int>(code)));
    return {};
}

} // namespace plattform::win

namespace plattform {

Ergebnis<void> geschuetzten_ordner_anlegen(const std::string& pfad) {
    auto w = win::breit_oder_fehler(pfad);
    if (!w) return w.als_fehler();
    auto s = win::sicherheit_dienst(true);
    if (!s) return s.als_fehler();
    // CreateDirectoryW makes just the last level, so a missing parent is created first, without
    // the protected list. The comparison with pfad covers a path that is its own parent.
    if (auto eltern = elternordner(pfad); eltern && *eltern != pfad && !existiert(*eltern)) {
        if (auto e = ordner_anlegen(*eltern); !e) return e;
    }
    // Passing the list at creation means a new folder never exists with inherited rights, not even
    // briefly.
    if (CreateDirectoryW(w->c_str(), s->attribute())) return {};
    if (GetLastError() != ERROR_ALREADY_EXISTS) return fehler(letzter_systemfehler());
    // An existing folder gets the same protected list in place of what it had.
    return win::sicherheit_setzen(*w, true);
}

Ergebnis<void> geschuetzte_datei_schreiben(const std::string& pfad, std::string_view inhalt) {
    auto s = win::sicherheit_dienst(false);
    if (!s) return s.als_fehler();
    // The attributes point into s, which therefore has to live until this call returns.
    return win::neu_schreiben(pfad, inhalt, s->attribute());
}

} // namespace plattform
