#include "../besitz.hpp"

#include <cerrno>
#include <windows.h>

namespace plattform {

// WSAGetLastError reads the same slot as GetLastError, so sockets are covered too.
Fehlerstand::Fehlerstand() noexcept : errno_(errno), system_(GetLastError()) {}

Fehlerstand::~Fehlerstand() {
    SetLastError(static_cast<DWORD>(system_));
    errno = errno_;
}

} // namespace plattform
