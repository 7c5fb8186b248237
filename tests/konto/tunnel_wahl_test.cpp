/*
 * Compares the choice of a server from the account data, and the building of a tunnel
 * configuration, with values written out by hand. The choice is compared by address, so the result
 * has to point into the caller's own list and not to a copy. Neither test needs a network, a file
 * or a service.
 */
#include "konto/tunnel_wahl.hpp"

#include <gtest/gtest.h>

namespace {

Server server(std::string id) {
    Server s;
    s.id = id;
    s.pubkey = "pk-" + id;
    return s;
}

// The start page, the location page and the connect job all ask this one function.
TEST(GewaehlterServer, NachIdSonstErsterSonstKeiner) {
    Daten d;
    // "b" stands twice, so the case {"b", 1} shows that the first match wins, not index 2. An
    // unknown id, one in other case, an empty one and none at all fall back to index 0.
    d.server = {server("a"), server("b"), server("b")};
    struct Fall {
        std::optional<std::string> server_id;
        int erwartet; // index into d.server
    };
    for (const Fall& f : {Fall{"b", 1}, Fall{"a", 0}, Fall{"x", 0}, Fall{std::nullopt, 0},
                          Fall{"B", 0}, Fall{"", 0}}) {
        d.server_id = f.server_id;
        EXPECT_EQ(gewaehlter_server(d), &d.server[f.erwartet]) << f.server_id.value_or("(keine)");
    }
    Daten leer;
    EXPECT_EQ(gewaehlter_server(leer), nullptr);
    // A stored id changes nothing while the list is empty: there is no first server to fall back
    // on.
    leer.server_id = "a";
    EXPECT_EQ(gewaehlter_server(leer), nullptr);
}

TEST(TunnelConfigBauen, FeldFuerFeld) {
    Geraet g{"id", "name", "PRIV", "PUB", "10.0.0.2/32", "fd00::2/128"};
    // The numbers 1 to 9 all differ, so two swapped fields would show up in the comparison.
    Server s{"s1",       "Frankfurt", "DE",      "1.2.3.4:51820",
             "SPUB",     1280,        "9.9.9.9", Tarnung{1, 2, 3, 4, 5, 6, 7, 8, 9},
             "highspeed"};
    TunnelConfig c = tunnel_config_bauen(g, s, false);
    TunnelConfig erwartet{"PRIV",
                          "10.0.0.2/32",
                          "fd00::2/128",
                          "SPUB",
                          "1.2.3.4:51820",
                          1280,
                          "9.9.9.9",
                          1,
                          2,
                          3,
                          4,
                          5,
                          6,
                          7,
                          8,
                          9,
                          false};
    EXPECT_EQ(c, erwartet);
    EXPECT_TRUE(tunnel_config_bauen(g, s, true).lan_erlauben);
}

} // namespace
