// Reading whole files, and what stands at a path, on POSIX.
#include "../plattform.hpp"
#include "besitz.hpp"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace plattform {

namespace {
// Reads to the end. More than `hoechstens` bytes in all is an error, also when the file has
// grown since its size was taken: the bound holds for what is read.
Ergebnis<std::string> bis_zum_ende_lesen(int fd, std::uint64_t hoechstens,
                                         std::size_t erwartet = 0) {
    std::string inhalt;
    inhalt.reserve(erwartet);
    char puffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fehler(letzter_systemfehler());
        if (n == 0) return inhalt;
        if (static_cast<std::uint64_t>(n) > hoechstens - inhalt.size())
            return fehler(systemfehler_text(EFBIG));
        inhalt.append(puffer, static_cast<size_t>(n));
    }
}
} // namespace

bool existiert(const std::string& pfad) {
    struct stat st {};
    return ::lstat(pfad.c_str(), &st) == 0;
}

Ergebnis<std::string> datei_lesen(const std::string& pfad) {
    Fd fd(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return fehler(letzter_systemfehler());
    return bis_zum_ende_lesen(fd.get(), std::numeric_limits<std::uint64_t>::max());
}

Ergebnis<std::string> datei_lesen_begrenzt(const std::string& pfad, std::uint64_t hoechstens) {
    // O_NONBLOCK: a pipe at the path must not hold the caller until some writer comes. The
    // kind is then taken from what was opened, so a name swapped in between changes nothing.
    Fd fd(::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return fehler(letzter_systemfehler());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fehler(letzter_systemfehler());
    if (S_ISDIR(st.st_mode)) return fehler(systemfehler_text(EISDIR));
    if (!S_ISREG(st.st_mode)) return fehler(systemfehler_text(EINVAL));
    if (static_cast<std::uint64_t>(st.st_size) > hoechstens)
        return fehler(systemfehler_text(EFBIG));
    // A regular file reads as usual; the flag was for the open alone.
    if (int flags = ::fcntl(fd.get(), F_GETFL); flags >= 0)
        (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return bis_zum_ende_lesen(fd.get(), hoechstens, static_cast<std::size_t>(st.st_size));
}

Dateiangabe datei_angabe(const std::string& pfad) {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? Dateiart::Fehlt : Dateiart::Anderes, 0};
    if (!S_ISREG(st.st_mode)) return {Dateiart::Anderes, 0};
    return {Dateiart::Datei, static_cast<std::uint64_t>(st.st_size)};
}

} // namespace plattform
