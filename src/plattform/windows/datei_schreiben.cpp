// Writing a whole file with a flush to disk, replacing a file by rename, and deleting one, on
// Windows.
#include "datei_schreiben.hpp"

#include "../plattform.hpp"
#include "besitz.hpp"
#include "breit.hpp"
#include "zugriff.hpp"

#include <algorithm>

namespace plattform {

Ergebnis<void> win::alles_schreiben(HANDLE h, std::string_view inhalt) {
    while (!inhalt.empty()) {
        DWORD stueck = static_cast<DWORD>(std::min<size_t>(inhalt.size(), 1u << 30));
        DWORD geschrieben = 0;
        if (!WriteFile(h, inhalt.data(), stueck, &geschrieben, nullptr))
            return fehler(letzter_systemfehler());
        inhalt.remove_prefix(geschrieben);
    }
    if (!FlushFileBuffers(h)) return fehler(letzter_systemfehler());
    return {};
}

Ergebnis<void> datei_schreiben(const std::string& pfad, std::string_view inhalt,
                               bool nur_benutzer) {
    auto w = win::breit_oder_fehler(pfad);
    if (!w) return w.als_fehler();
    std::optional<win::Sicherheit> schutz;
    if (nur_benutzer) {
        auto s = win::sicherheit_nur_benutzer();
        if (!s) return s.als_fehler();
        schutz = std::move(*s);
    }
    win::Handle h(win::oder_null(CreateFileW(w->c_str(), GENERIC_WRITE, 0,
                                             schutz ? schutz->attribute() : nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!h) return fehler(letzter_systemfehler());
    return win::alles_schreiben(h.get(), inhalt);
}

Ergebnis<void> datei_ersetzen(const std::string& quelle, const std::string& ziel) {
    auto q = win::breit_oder_fehler(quelle);
    if (!q) return q.als_fehler();
    auto z = win::breit_oder_fehler(ziel);
    if (!z) return z.als_fehler();
    if (!MoveFileExW(q->c_str(), z->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fehler(letzter_systemfehler());
    return {};
}

bool datei_loeschen(const std::string& pfad) {
    auto w = win::breit(pfad);
    return w && DeleteFileW(w->c_str());
}

} // namespace plattform
