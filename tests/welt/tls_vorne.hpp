#pragma once
// The TLS end of a world whose own server speaks plain HTTP: the Windows test programs, whose
// build has no TLS server library. build/tls_vorne on the Linux side (its control port in
// VELTO_TLS_VORNE) accepts TLS with one of the world's certificates on a port of its own and
// passes the bytes on to the world's plain port, for as long as the control connection lasts.

#include "plattform/netz.hpp"

#include <cstdint>
#include <string>

namespace welt {

class TlsVorne {
  public:
    // `zertifikat`: "server", "fremd_server" or "anders_server". Throws when the helper cannot
    // be reached or refuses.
    TlsVorne(const std::string& zertifikat, std::uint16_t klar_port);
    std::uint16_t port() const { return port_; }

  private:
    plattform::Socket steuerung_;
    std::uint16_t port_ = 0;
};

} // namespace welt
