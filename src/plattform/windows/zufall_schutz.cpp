// System randomness and data protection for the current user.
#include <windows.h>
// after windows.h
#include "../plattform.hpp"

#include <bcrypt.h>
#include <dpapi.h>
#include <ntsecapi.h>

namespace plattform {

Ergebnis<void> zufall_system(std::span<std::uint8_t> puffer) {
    while (!puffer.empty()) {
        // The length parameter is a 32-bit ULONG, so the size is capped at 1 MiB before the cast;
        // a buffer of 2.5 MiB takes three rounds, and an empty one succeeds without any call.
        ULONG stueck = static_cast<ULONG>(std::min<size_t>(puffer.size(), 1u << 20));
        // The two calls report success in opposite ways, zero here and non-zero for RtlGenRandom,
        // hence the differing tests; the second runs only after the first has failed.
        if (BCryptGenRandom(nullptr, puffer.data(), stueck, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0 &&
            !RtlGenRandom(puffer.data(), stueck))
            return fehler("Zufallsquelle nicht verfügbar");
        puffer = puffer.subspan(stueck);
    }
    return {};
}

namespace {
Ergebnis<std::string> dpapi(std::string_view eingabe, bool schuetzen) {
    DATA_BLOB ein{static_cast<DWORD>(eingabe.size()),
                  reinterpret_cast<BYTE*>(const_cast<char*>(eingabe.data()))};
    DATA_BLOB aus{};
    // With the UI forbidden, a call that would need a prompt fails instead of waiting for a user.
    // No extra entropy is passed, so both directions match.
    BOOL ok = schuetzen ? CryptProtectData(&ein, nullptr, nullptr, nullptr, nullptr,
                                           CRYPTPROTECT_UI_FORBIDDEN, &aus)
                        : CryptUnprotectData(&ein, nullptr, nullptr, nullptr, nullptr,
                                             CRYPTPROTECT_UI_FORBIDDEN, &aus);
    if (!ok) return fehler(letzter_systemfehler());
    std::string ergebnis(reinterpret_cast<const char*>(aus.pbData), aus.cbData);
    // Only the unprotected output is plaintext, so it is wiped before its memory is released,
    // after the copy has been taken.
    if (!schuetzen) SecureZeroMemory(aus.pbData, aus.cbData);
    LocalFree(aus.pbData);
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
