#pragma once
// The text form of the kernel's TCP table, apart from reading it, so tests can feed it lines.

#include "../gegenstelle.hpp"

#include <string_view>
#include <vector>

namespace plattform {

// The LISTEN entries of a /proc/net/tcp text with their uids; lines it cannot read are skipped.
std::vector<Lauschsocket> lauschsockets_lesen(std::string_view proc_net_tcp);

} // namespace plattform
