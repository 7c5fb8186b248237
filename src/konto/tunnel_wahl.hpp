#pragma once
// Which server a connect uses, and the tunnel parameters built from device and server. The
// window's pages show the same choice, so what they show is what a connect takes.

#include "datensaetze/daten.hpp"
#include "datensaetze/server.hpp"
#include "datensaetze/tunnel_config.hpp"

// The first server of the list whose id is `server_id`, else the first of the list, else none.
const Server* gewaehlter_server(const Daten& daten);

TunnelConfig tunnel_config_bauen(const Geraet& geraet, const Server& server, bool lan_erlauben);
