// The world's side of build/tls_vorne: one control line, one answer line, then the connection
// is held until the world ends.
#include "welt/tls_vorne.hpp"

#include "plattform/plattform.hpp"

#include <stdexcept>

namespace welt {

// Sends one line such as "server 8080" over the control port and expects the decimal number of the
// TLS port back. A constructed object therefore has a usable port number; each failure on the way
// throws.
TlsVorne::TlsVorne(const std::string& zertifikat, std::uint16_t klar_port) {
    auto steuerport = plattform::umgebung("VELTO_TLS_VORNE");
    if (!steuerport || steuerport->empty()) {
        throw std::runtime_error("VELTO_TLS_VORNE fehlt: der Port von build/tls_vorne");
    }
    auto s = plattform::tcp_verbinden("127.0.0.1",
                                      static_cast<std::uint16_t>(std::stoul(*steuerport)), 5000);
    if (!s) throw std::runtime_error("tls_vorne nicht erreichbar: " + s.fehler());
    steuerung_ = std::move(*s);
    if (!plattform::alles_senden(steuerung_.get(),
                                 zertifikat + " " + std::to_string(klar_port) + "\n")) {
        throw std::runtime_error("tls_vorne: Senden");
    }
    (void)plattform::empfangsgrenze_setzen(steuerung_.get(), 5000);
    std::string zeile;
    char c = 0;
    // Single bytes are read up to the line feed, the end of the connection or an error. The limit
    // of 200 stops a reply that never ends its line.
    while (zeile.size() < 200) {
        auto n = plattform::empfangen(steuerung_.get(), &c, 1);
        if (!n || *n == 0 || c == '\n') break;
        zeile += c;
    }
    // Anything but digits is taken as a refusal and passed on in the exception; an empty reply, as
    // after a timeout, ends here too.
    if (zeile.empty() || zeile.find_first_not_of("0123456789") != std::string::npos) {
        throw std::runtime_error("tls_vorne: " + zeile);
    }
    port_ = static_cast<std::uint16_t>(std::stoul(zeile));
}

} // namespace welt
