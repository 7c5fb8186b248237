// Folders, whole-file reading and removal on POSIX.
#include "../plattform.hpp"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace plattform {

Ergebnis<void> ordner_anlegen(const std::string& pfad) {
    std::error_code ec;
    std::filesystem::create_directories(pfad, ec);
    if (ec) return fehler(systemfehler_text(ec.value()));
    return {};
}

Ergebnis<std::string> datei_lesen(const std::string& pfad) {
    int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fehler(letzter_systemfehler());
    std::string inhalt;
    char puffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string text = letzter_systemfehler();
            ::close(fd);
            return fehler(text);
        }
        if (n == 0) break;
        inhalt.append(puffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return inhalt;
}

bool datei_loeschen(const std::string& pfad) {
    return ::unlink(pfad.c_str()) == 0;
}

bool ordner_entfernen(const std::string& pfad) {
    std::error_code ec;
    std::filesystem::remove_all(pfad, ec);
    return !ec;
}

} // namespace plattform
