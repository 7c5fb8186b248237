// Removal of files and folders on POSIX.
#include "../plattform.hpp"

#include <filesystem>
#include <unistd.h>

namespace plattform {

bool datei_loeschen(const std::string& pfad) { return ::unlink(pfad.c_str()) == 0; }

bool ordner_entfernen(const std::string& pfad) {
    std::error_code ec;
    std::filesystem::remove_all(pfad, ec);
    return !ec;
}

} // namespace plattform
