// Reading whole files and creating folders on POSIX.
#include "../besitz.hpp"
#include "../plattform.hpp"
#include "fd.hpp"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace plattform {

Ergebnis<std::string> datei_lesen(const std::string& pfad) {
    Fd fd(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return fehler(letzter_systemfehler());
    std::string inhalt;
    char puffer[65536];
    // Reads until read returns 0 and never asks for the size first, since files under /proc report
    // a size of 0 although they have content.
    for (;;) {
        ssize_t n = ::read(fd.get(), puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fehler(letzter_systemfehler());
        if (n == 0) break;
        inhalt.append(puffer, static_cast<size_t>(n));
    }
    return inhalt;
}

Ergebnis<void> ordner_anlegen(const std::string& pfad) {
    std::error_code ec;
    // Missing parents are created too. A folder that already exists leaves ec clear and counts as
    // success.
    std::filesystem::create_directories(pfad, ec);
    if (ec) return fehler(systemfehler_text(ec.value()));
    return {};
}

} // namespace plattform
