/*
 * Picks the server for a connect and flattens device, server and its `tarnung` into one tunnel
 * config.
 */
#include "konto/tunnel_wahl.hpp"

const Server* gewaehlter_server(const Daten& daten) {
    if (daten.server_id) {
        for (const Server& s : daten.server) {
            if (s.id == *daten.server_id) return &s;
        }
    }
    // Also reached when the stored id is no longer listed: id "c" with servers a and b gives a.
    // The pointer aims into `daten.server`.
    return daten.server.empty() ? nullptr : &daten.server.front();
}

TunnelConfig tunnel_config_bauen(const Geraet& geraet, const Server& server, bool lan_erlauben) {
    const Tarnung& t = server.tarnung;
    TunnelConfig c;
    c.private_key = geraet.private_key;
    c.adresse4 = geraet.ip;
    c.adresse6 = geraet.ip6;
    c.server_pubkey = server.pubkey;
    c.endpoint = server.endpoint;
    c.mtu = server.mtu;
    c.dns = server.dns;
    c.jc = t.jc;
    c.jmin = t.jmin;
    c.jmax = t.jmax;
    c.s1 = t.s1;
    c.s2 = t.s2;
    c.h1 = t.h1;
    c.h2 = t.h2;
    c.h3 = t.h3;
    c.h4 = t.h4;
    c.lan_erlauben = lan_erlauben;
    return c;
}
