// Writing a whole file with a flush to disk, replacing a file by rename, and deleting one, on
// POSIX.
#include "../plattform.hpp"
#include "besitz.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plattform {

namespace {
// Writes every byte (partial writes and EINTR repeated), flushes to disk and closes, so that a
// rename after it never exposes a cut or empty file.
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
} // namespace

Ergebnis<void> datei_schreiben(const std::string& pfad, std::string_view inhalt,
                               bool nur_benutzer) {
    // What stands at the name goes first (a file left behind with wider rights, a link, a
    // pipe); a folder stays and fails the write. O_EXCL then makes the open create a new
    // regular file or fail: no link is followed and no old mode kept, and with O_NONBLOCK the
    // open never waits.
    if (::unlink(pfad.c_str()) != 0 && errno != ENOENT) return fehler(letzter_systemfehler());
    Fd fd(::open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                 nur_benutzer ? 0600 : 0644));
    if (!fd) return fehler(letzter_systemfehler());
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
