// Creating a folder with its parents, and removing one with everything in it, on POSIX.
#include "../plattform.hpp"

#include <filesystem>
#include <system_error>

namespace plattform {

Ergebnis<void> ordner_anlegen(const std::string& pfad) {
    std::error_code ec;
    std::filesystem::create_directories(pfad, ec);
    if (ec) return fehler(systemfehler_text(ec.value()));
    return {};
}

// Links inside are removed, never followed.
bool ordner_entfernen(const std::string& pfad) {
    std::error_code fehler;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(pfad, fehler))) return false;
    return std::filesystem::remove_all(pfad, fehler) > 0 && !fehler;
}

} // namespace plattform
