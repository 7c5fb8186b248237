/*
 * Fills a file piece by piece through one owned handle: erstellen opens it, empty even when it
 * existed before, and schreiben returns how many bytes were taken, which may be fewer than
 * offered. schliessen reports a failed close, which dateihandle_schliessen drops.
 */
#include "../dateistrom.hpp"

#include "../plattform.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plattform {

void dateihandle_schliessen(std::intptr_t h) {
    ::close(static_cast<int>(h));
}

Ergebnis<Dateistrom> Dateistrom::erstellen(const std::string& pfad) {
    int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fehler(letzter_systemfehler());
    return Dateistrom(Dateihandle(fd));
}

Ergebnis<std::size_t> Dateistrom::schreiben(std::span<const std::uint8_t> bytes) {
    for (;;) {
        ssize_t n = ::write(static_cast<int>(h_.get()), bytes.data(), bytes.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return fehler(letzter_systemfehler());
    }
}

Ergebnis<void> Dateistrom::schliessen() {
    if (!h_) return {};
    // Released before the close, so a failed close is not repeated and a second schliessen just
    // succeeds.
    int fd = static_cast<int>(h_.freigeben());
    if (::close(fd) != 0 && errno != EINTR) return fehler(letzter_systemfehler());
    return {};
}

} // namespace plattform
