// Removal of a folder with everything inside, on POSIX.
#include "../plattform.hpp"

#include <filesystem>

namespace plattform {

bool ordner_entfernen(const std::string& pfad) {
    std::error_code ec;
    std::filesystem::remove_all(pfad, ec);
    return !ec;
}

} // namespace plattform
