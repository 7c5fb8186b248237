#pragma once
// The two ways to the kernel's TCP sockets, each on its own for the tests: the socket
// diagnostics over netlink, which hands over only the listeners, or the one connection asked
// for, and /proc/net/tcp, which lists every socket, those in TIME_WAIT included, and so grows
// costly to read under many short connections. tcp_lauschsockets and tcp_verbindung take the
// first and fall back to the second.

#include "../gegenstelle.hpp"

#include <string_view>
#include <vector>

namespace plattform {

// The LISTEN entries of a /proc/net/tcp text with their uids; lines it cannot read are skipped.
std::vector<Lauschsocket> lauschsockets_lesen(std::string_view proc_net_tcp);

// The entries of a /proc/net/tcp text with exactly these two ends that are no listeners.
std::vector<Verbindungseintrag> verbindung_lesen(std::string_view proc_net_tcp, Endpunkt4 lokal,
                                                 Endpunkt4 fern);

Ergebnis<std::vector<Lauschsocket>> lauschsockets_netlink();
Ergebnis<std::vector<Lauschsocket>> lauschsockets_proc();

// Error also when the kernel knows no such connection (ENOENT, which is also its answer when
// it lacks the diagnostics for TCP), so that /proc/net/tcp decides then.
Ergebnis<std::vector<Verbindungseintrag>> verbindung_netlink(Endpunkt4 lokal, Endpunkt4 fern);
Ergebnis<std::vector<Verbindungseintrag>> verbindung_proc(Endpunkt4 lokal, Endpunkt4 fern);

} // namespace plattform
