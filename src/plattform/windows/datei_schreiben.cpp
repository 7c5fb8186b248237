// Writing a whole file with a flush to disk, replacing a file by rename, and deleting one, on
// Windows.
#include "datei_schreiben.hpp"

#include "../plattform.hpp"
#include "besitz.hpp"
#include "breit.hpp"
#include "zugriff.hpp"

#include <algorithm>

namespace plattform {

namespace {
Ergebnis<void> alles_schreiben(HANDLE h, std::string_view inhalt) {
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
} // namespace

Ergebnis<void> win::neu_schreiben(const std::string& pfad, std::string_view inhalt,
                                  SECURITY_ATTRIBUTES* schutz) {
    auto w = win::breit_oder_fehler(pfad);
    if (!w) return w.als_fehler();
    // An old file would keep its own list (a new one has ours from its first moment), a link
    // would lead the text elsewhere: what stands at the name goes, a link itself and not its
    // target. CREATE_NEW then makes a file or fails, and opening a reparse point as itself
    // means one put there in between is not followed either.
    if (!DeleteFileW(w->c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        return fehler(letzter_systemfehler());
    win::Handle h(
        win::oder_null(CreateFileW(w->c_str(), GENERIC_WRITE, 0, schutz, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)));
    if (!h) return fehler(letzter_systemfehler());
    return alles_schreiben(h.get(), inhalt);
}

Ergebnis<void> datei_schreiben(const std::string& pfad, std::string_view inhalt,
                               bool nur_benutzer) {
    if (!nur_benutzer) return win::neu_schreiben(pfad, inhalt, nullptr);
    auto s = win::sicherheit_nur_benutzer();
    if (!s) return s.als_fehler();
    return win::neu_schreiben(pfad, inhalt, s->attribute());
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
