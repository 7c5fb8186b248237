// Removing a folder with everything in it; links inside are removed, never followed.
#include "../plattform.hpp"

#include <filesystem>
#include <system_error>

namespace plattform {

bool ordner_entfernen(const std::string& pfad) {
    std::error_code fehler;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(pfad, fehler))) return false;
    return std::filesystem::remove_all(pfad, fehler) > 0 && !fehler;
}

} // namespace plattform
