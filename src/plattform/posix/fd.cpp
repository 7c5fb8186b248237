/*
 * Writes a text through a descriptor it takes over, and reports the first write, sync or close
 * that fails.
 */
#include "fd.hpp"

#include "../plattform.hpp"

#include <cerrno>

namespace plattform {

Ergebnis<void> schreiben_sichern_schliessen(Fd fd, std::string_view inhalt) {
    size_t geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        ssize_t n = ::write(fd.get(), inhalt.data() + geschrieben, inhalt.size() - geschrieben);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fehler(letzter_systemfehler());
        }
        // A write of 0 bytes sets no errno and would repeat forever, so EIO stands for it.
        if (n == 0) return fehler(systemfehler_text(EIO));
        geschrieben += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0) return fehler(letzter_systemfehler());
    if (::close(fd.freigeben()) != 0) return fehler(letzter_systemfehler());
    return {};
}

} // namespace plattform
