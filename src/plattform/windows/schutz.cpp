// Data protection for the current user on Windows: DPAPI.
#include <windows.h>
// after windows.h
#include "../plattform.hpp"
#include "besitz.hpp"

#include <dpapi.h>

namespace plattform {

namespace {
// Encrypts or decrypts bytes with DPAPI under the current user's key, both directions sharing one
// function. No extra entropy or description is passed, and a call that would need a prompt fails
// instead of showing one.
Ergebnis<std::string> dpapi(std::string_view eingabe, bool schuetzen) {
    DATA_BLOB ein{static_cast<DWORD>(eingabe.size()),
                  reinterpret_cast<BYTE*>(const_cast<char*>(eingabe.data()))};
    DATA_BLOB aus{};
    BOOL ok = schuetzen ? CryptProtectData(&ein, nullptr, nullptr, nullptr, nullptr,
                                           CRYPTPROTECT_UI_FORBIDDEN, &aus)
                        : CryptUnprotectData(&ein, nullptr, nullptr, nullptr, nullptr,
                                             CRYPTPROTECT_UI_FORBIDDEN, &aus);
    if (!ok) return fehler(letzter_systemfehler());
    win::Lokal<BYTE> ausgabe(aus.pbData);
    // Copied by length, as the data may contain zero bytes.
    std::string ergebnis(reinterpret_cast<const char*>(ausgabe.get()), aus.cbData);
    // Wipes DPAPI's own buffer of clear text before it is released; the returned string still
    // holds a copy.
    if (!schuetzen) SecureZeroMemory(ausgabe.get(), aus.cbData);
    return ergebnis;
}
} // namespace

Ergebnis<std::string> daten_schuetzen(std::string_view klartext) {
    return dpapi(klartext, true);
}
Ergebnis<std::string> daten_entschuetzen(std::string_view geschuetzt) {
    return dpapi(geschuetzt, false);
}

} // namespace plattform
