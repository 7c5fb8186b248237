#pragma once
// Who listens where, and who holds the other end of a connection: what the window needs to tell
// the service from anybody else before it sends a byte over the local connection. The lookups
// live here; which owner counts as the service is decided in the portable code, so it can be
// tested with made-up tables.

#include "grundlagen/ergebnis.hpp"
#include "netz.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace plattform {

// An IPv4 address and port in host order (127.0.0.1 is 0x7F000001).
struct Endpunkt4 {
    std::uint32_t adresse = 0;
    std::uint16_t port = 0;
    bool operator==(const Endpunkt4&) const = default;
};

// One listening TCP socket on IPv4 and its owner: the owning process's id on Windows, the
// owning user's id on POSIX.
struct Lauschsocket {
    Endpunkt4 ort;
    std::uint64_t besitzer = 0;
    bool operator==(const Lauschsocket&) const = default;
};

// One end of a TCP connection as the system lists it: its own end, the other end, and its owner
// (as for Lauschsocket).
struct Verbindungseintrag {
    Endpunkt4 lokal;
    Endpunkt4 fern;
    std::uint64_t besitzer = 0;
    bool operator==(const Verbindungseintrag&) const = default;
};

// The peer of a connected socket; error for a peer that is not IPv4.
Ergebnis<Endpunkt4> gegenstelle(SocketNummer s);

// The local end of a connected socket; error for one that is not IPv4.
Ergebnis<Endpunkt4> eigenes_ende(SocketNummer s);

// Every listening IPv4 TCP socket of this machine (of this network namespace on Linux).
// Windows: GetExtendedTcpTable with the owners' process ids; POSIX: the kernel's socket
// diagnostics, or the LISTEN entries of /proc/net/tcp, with the owners' uids.
Ergebnis<std::vector<Lauschsocket>> tcp_lauschsockets();

// The system's entries of the connection end whose own end is `lokal` and whose other end is
// `fern`, listeners never among them; none when there is no such connection. Windows: the
// established rows of GetExtendedTcpTable with their owning processes; POSIX: the kernel's
// socket diagnostics asked for exactly these two ends, or /proc/net/tcp, with the owning uid.
Ergebnis<std::vector<Verbindungseintrag>> tcp_verbindung(Endpunkt4 lokal, Endpunkt4 fern);

// The owners whose listener or connection may be the service `name`. Windows: the process of
// that service while it runs (QueryServiceStatusEx), none while it is stopped or not installed;
// under Wine, which names no owner of a listener or of an accepted connection, also the owner 0
// while the service runs. POSIX, which has no control manager and runs the service in the
// foreground: root and the user running this process.
Ergebnis<std::vector<std::uint64_t>> dienst_besitzer(std::string_view name);

} // namespace plattform
