#pragma once
// A file descriptor owned by one value, and the one loop that writes a whole text to it.

#include "../besitz.hpp"
#include "../ergebnis.hpp"

#include <string_view>
#include <unistd.h>

namespace plattform {

inline void fd_schliessen(int fd) {
    ::close(fd);
}
using Fd = Besitz<int, fd_schliessen, -1>;

// Writes every byte (partial writes and EINTR repeated), flushes to disk and closes, so that a
// rename after it never exposes a cut or empty file.
Ergebnis<void> schreiben_sichern_schliessen(Fd fd, std::string_view inhalt);

} // namespace plattform
