// Writing a whole file with a flush to disk, replacing a file by rename, and deleting one, on
// POSIX.
#include "datei_schreiben.hpp"

#include "../plattform.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plattform {

Ergebnis<void> schreiben_sichern_schliessen(Fd fd, std::string_view inhalt) {
    size_t geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        ssize_t n = ::write(fd.get(), inhalt.data() + geschrieben, inhalt.size() - geschrieben);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fehler(letzter_systemfehler());
        }
        if (n == 0) return fehler(systemfehler_text(EIO));
        geschrieben += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0) return fehler(letzter_systemfehler());
    if (::close(fd.freigeben()) != 0) return fehler(letzter_systemfehler());
    return {};
}

Ergebnis<void> datei_schreiben(const std::string& pfad, std::string_view inhalt,
                               bool nur_benutzer) {
    Fd fd(
        ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, nur_benutzer ? 0600 : 0644));
    if (!fd) return fehler(letzter_systemfehler());
    // An existing file keeps its mode through O_TRUNC; narrow it before any byte goes in.
    if (nur_benutzer && ::fchmod(fd.get(), 0600) != 0) return fehler(letzter_systemfehler());
    return schreiben_sichern_schliessen(std::move(fd), inhalt);
}

Ergebnis<void> datei_ersetzen(const std::string& quelle, const std::string& ziel) {
    if (std::rename(quelle.c_str(), ziel.c_str()) != 0) return fehler(letzter_systemfehler());
    // The new name itself reaches the disk with the folder's entry.
    if (auto ordner = elternordner(ziel)) {
        Fd fd(::open(ordner->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd) (void)::fsync(fd.get());
    }
    return {};
}

bool datei_loeschen(const std::string& pfad) {
    return ::unlink(pfad.c_str()) == 0;
}

} // namespace plattform
