// System random bytes on Windows: BCryptGenRandom, with RtlGenRandom where it fails.
#include <windows.h>
// after windows.h
#include "../plattform.hpp"

#include <algorithm>
#include <bcrypt.h>
#include <ntsecapi.h>

namespace plattform {

Ergebnis<void> zufall_system(std::span<std::uint8_t> puffer) {
    while (!puffer.empty()) {
        ULONG stueck = static_cast<ULONG>(std::min<size_t>(puffer.size(), 1u << 20));
        if (BCryptGenRandom(nullptr, puffer.data(), stueck, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0 &&
            !RtlGenRandom(puffer.data(), stueck))
            return fehler("Zufallsquelle nicht verfügbar");
        puffer = puffer.subspan(stueck);
    }
    return {};
}

} // namespace plattform
