#pragma once
// The two ways to the kernel's listening TCP sockets, each on its own for the tests: the socket
// diagnostics over netlink, which hands over only the listeners, and /proc/net/tcp, which lists
// every socket, those in TIME_WAIT included, and so grows costly to read under many short
// connections. tcp_lauschsockets takes the first and falls back to the second.

#include "../gegenstelle.hpp"

#include <string_view>
#include <vector>

namespace plattform {

// The LISTEN entries of a /proc/net/tcp text with their uids; lines it cannot read are skipped.
std::vector<Lauschsocket> lauschsockets_lesen(std::string_view proc_net_tcp);

Ergebnis<std::vector<Lauschsocket>> lauschsockets_netlink();
Ergebnis<std::vector<Lauschsocket>> lauschsockets_proc();

} // namespace plattform
