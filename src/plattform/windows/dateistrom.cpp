// Files written piece by piece, through Win32 handles.
#include "../dateistrom.hpp"

#include "../plattform.hpp"
#include "breit.hpp"

#include <windows.h>

namespace plattform {

namespace {
HANDLE roh(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

Ergebnis<Dateihandle> oeffnen_mit(const std::string& pfad, DWORD zugriff, DWORD teilen,
                                  DWORD anlage) {
    auto w = win::breit_oder_fehler(pfad);
    if (!w) return w.als_fehler();
    HANDLE h =
        CreateFileW(w->c_str(), zugriff, teilen, nullptr, anlage, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW signals failure with INVALID_HANDLE_VALUE, not null; it becomes an error here,
    // so no Dateihandle is built from it.
    if (h == INVALID_HANDLE_VALUE) return fehler(letzter_systemfehler());
    return Dateihandle(reinterpret_cast<std::intptr_t>(h));
}
} // namespace

void dateihandle_schliessen(std::intptr_t h) {
    CloseHandle(roh(h));
}

Ergebnis<Dateistrom> Dateistrom::erstellen(const std::string& pfad) {
    // Others may read the file while it grows but not write to it; existing content is dropped.
    auto h = oeffnen_mit(pfad, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
    if (!h) return h.als_fehler();
    return Dateistrom(std::move(*h));
}

// Makes a single WriteFile call of at most 1 GiB and returns the count written, so the caller must
// go on with the rest.
Ergebnis<std::size_t> Dateistrom::schreiben(std::span<const std::uint8_t> bytes) {
    DWORD n = 0;
    DWORD stueck = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(roh(h_.get()), bytes.data(), stueck, &n, nullptr))
        return fehler(letzter_systemfehler());
    return static_cast<std::size_t>(n);
}

Ergebnis<void> Dateistrom::schliessen() {
    // Closing again is harmless and succeeds.
    if (!h_) return {};
    // The handle is given up before the result is known, so a failed close is reported but not
    // tried again.
    if (!CloseHandle(roh(h_.freigeben()))) return fehler(letzter_systemfehler());
    return {};
}

} // namespace plattform
