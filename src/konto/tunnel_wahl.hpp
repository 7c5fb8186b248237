#pragma once
// Which server a connect uses, and the tunnel parameters built from device and server.

#include "ipc/server.hpp"
#include "ipc/tunnel_config.hpp"

#include <optional>
#include <string>
#include <vector>

// The server whose id is `server_id`, else the first of the list, else none.
const Server* gewaehlter_server(const std::vector<Server>& server,
                                const std::optional<std::string>& server_id);

TunnelConfig tunnel_config_bauen(const Geraet& geraet, const Server& server, bool lan_erlauben);
