/*
 * Saves errno at construction and writes it back at destruction.
 */
#include "../besitz.hpp"

#include <cerrno>

namespace plattform {

Fehlerstand::Fehlerstand() noexcept : errno_(errno) {}

Fehlerstand::~Fehlerstand() {
    errno = errno_;
}

} // namespace plattform
