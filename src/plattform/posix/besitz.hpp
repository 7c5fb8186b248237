#pragma once
// The owners of this side's handles: a file descriptor owned by one value.

#include "../besitz.hpp"

#include <unistd.h>

namespace plattform {

inline void fd_schliessen(int fd) {
    ::close(fd);
}
using Fd = Besitz<int, fd_schliessen, -1>;

} // namespace plattform
