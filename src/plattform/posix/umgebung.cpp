// Environment, executable path and known folders on POSIX (XDG folders stand in for the
// Windows known folders).
#include "../plattform.hpp"
#include "grundlagen/utf8.hpp"

#include <cstdlib>
#include <unistd.h>

namespace plattform {

// A value that is not valid UTF-8 counts as unset, so callers get either well-formed text or
// nothing; a variable set to nothing still comes back as an empty string.
std::optional<std::string> umgebung(const char* name) {
    const char* wert = std::getenv(name);
    if (wert == nullptr) return std::nullopt;
    std::string text(wert);
    if (!grundlagen::utf8_gueltig(text)) return std::nullopt;
    return text;
}

std::optional<std::string> programm_pfad() {
    std::string puffer(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", puffer.data(), puffer.size());
    // readlink cuts a long target without an error and adds no terminator, so a result that fills
    // all 4096 bytes may be incomplete and is refused.
    if (n <= 0 || static_cast<size_t>(n) >= puffer.size()) return std::nullopt;
    puffer.resize(static_cast<size_t>(n));
    return puffer;
}

std::optional<std::string> erstes_argument(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    return std::string(argv[1]);
}

char trenner() {
    return '/';
}

std::string pfad_verbinden(std::string_view ordner, std::string_view name) {
    std::string pfad(ordner);
    // "a" and "a/" both give "a/b" for the name "b"; an empty folder gives just "b", not "/b".
    if (!pfad.empty() && pfad.back() != '/') pfad += '/';
    pfad += name;
    return pfad;
}

// "/etc/x" gives "/etc", "/etc" gives "/", and "x" without a slash has no parent.
std::optional<std::string> elternordner(std::string_view pfad) {
    auto pos = pfad.find_last_of('/');
    if (pos == std::string_view::npos) return std::nullopt;
    if (pos == 0) return std::string("/");
    return std::string(pfad.substr(0, pos));
}

namespace {
// A relative or empty value is ignored in favour of the folder under HOME.
std::optional<std::string> xdg(const char* variable, const char* unter_home) {
    if (auto wert = umgebung(variable); wert && !wert->empty() && (*wert)[0] == '/') return wert;
    auto home = umgebung("HOME");
    if (!home || home->empty()) return std::nullopt;
    return pfad_verbinden(*home, unter_home);
}
} // namespace

std::optional<std::string> ordner_roaming() {
    return xdg("XDG_CONFIG_HOME", ".config");
}
std::optional<std::string> ordner_lokal() {
    return xdg("XDG_DATA_HOME", ".local/share");
}

std::string ordner_temp() {
    if (auto wert = umgebung("TMPDIR"); wert && !wert->empty()) return *wert;
    return "/tmp";
}

std::string programmdaten_vorgabe() {
    return "/var/lib";
}

} // namespace plattform
