// The protected folder and file of the tunnel's configuration on POSIX: modes 0700 and 0600
// given at creation, so the key is never readable by others.
#include "../plattform.hpp"

#include <cerrno>
#include <sys/stat.h>

namespace plattform {

namespace {
// Creates the missing parents with the usual mode and the last folder with `modus`.
Ergebnis<void> ordner_kette_anlegen(const std::string& pfad, mode_t modus) {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return {};
        return fehler(systemfehler_text(ENOTDIR));
    }
    if (auto eltern = elternordner(pfad); eltern && *eltern != pfad && !eltern->empty()) {
        if (auto r = ordner_kette_anlegen(*eltern, 0755); !r) return r;
    }
    if (::mkdir(pfad.c_str(), modus) != 0 && errno != EEXIST) return fehler(letzter_systemfehler());
    return {};
}
} // namespace

Ergebnis<void> geschuetzten_ordner_anlegen(const std::string& pfad) {
    return ordner_kette_anlegen(pfad, 0700);
}

Ergebnis<void> geschuetzte_datei_schreiben(const std::string& pfad, std::string_view inhalt) {
    // A file left behind may carry wider rights: datei_schreiben replaces it, never reuses it.
    return datei_schreiben(pfad, inhalt, true);
}

} // namespace plattform
