#pragma once
// TCP on the loopback address: what the local connection between window and service needs.
// posix/ uses BSD sockets, windows/ Winsock (initialised once on first use).

#include "besitz.hpp"
#include "grundlagen/ergebnis.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plattform {

// A socket: an int descriptor on POSIX, a SOCKET on Windows (kept as an unsigned pointer-sized
// number there; INVALID_SOCKET is all bits set, which is -1 here).
using SocketNummer = std::intptr_t;
inline constexpr SocketNummer KEIN_SOCKET = -1;
void socket_schliessen(SocketNummer s);
using Socket = Besitz<SocketNummer, socket_schliessen, KEIN_SOCKET>;

// Connects to host:port (a numeric address or a name), waiting at most `grenze_ms` for the
// connection to be established. Error: the system's text.
Ergebnis<Socket> tcp_verbinden(const std::string& host, std::uint16_t port, int grenze_ms);

// Resolves host:port and binds a listening socket to the first address that takes it. Error:
// the system's text of the last attempt.
Ergebnis<Socket> tcp_lauschen(const std::string& host, std::uint16_t port, int rueckstau);

// Waits for the next connection on a listening socket.
Ergebnis<Socket> tcp_annehmen(SocketNummer lauscher);

// Switches a socket between blocking and non-blocking mode (on a listener: accepts that return
// at once when nobody is waiting).
Ergebnis<void> blockierend_setzen(SocketNummer s, bool blockierend);

// Receive timeout for every later receive on the socket (SO_RCVTIMEO).
Ergebnis<void> empfangsgrenze_setzen(SocketNummer s, int grenze_ms);

// Sends all bytes, completing partial writes. A closed peer is an error, never a signal.
Ergebnis<void> alles_senden(SocketNummer s, std::string_view daten);

// Receives up to `laenge` bytes; 0 means the peer has ended the stream. A timeout is an error
// with the system's text.
Ergebnis<std::size_t> empfangen(SocketNummer s, char* puffer, std::size_t laenge);

// The same on a non-blocking socket: absent when nothing is waiting.
Ergebnis<std::optional<std::size_t>> empfangen_ohne_warten(SocketNummer s, char* puffer,
                                                           std::size_t laenge);

// Waits at most `grenze_ms` until at least one of the sockets can be read without blocking
// (data, the end of the stream, an error, or a waiting connection on a listener); one flag per
// socket, all false when the time ran out. Error: the system's text.
Ergebnis<std::vector<bool>> lesbar_warten(std::span<const SocketNummer> sockets, int grenze_ms);

// The local port a socket is bound to (tests bind port 0).
Ergebnis<std::uint16_t> lokaler_port(SocketNummer s);

} // namespace plattform
