#include "konto/tunnel_wahl.hpp"

#include <gtest/gtest.h>

namespace {

Server server(std::string id) {
    Server s;
    s.id = id;
    s.pubkey = "pk-" + id;
    return s;
}

TEST(GewaehlterServer, NachIdSonstErsterSonstKeiner) {
    std::vector<Server> liste{server("a"), server("b"), server("b")};
    EXPECT_EQ(gewaehlter_server(liste, "b"), &liste[1]);
    EXPECT_EQ(gewaehlter_server(liste, "x"), &liste[0]);
    EXPECT_EQ(gewaehlter_server(liste, std::nullopt), &liste[0]);
    EXPECT_EQ(gewaehlter_server(liste, "B"), &liste[0]);
    EXPECT_EQ(gewaehlter_server({}, "a"), nullptr);
}

TEST(TunnelConfigBauen, FeldFuerFeld) {
    Geraet g{"id", "name", "PRIV", "PUB", "10.0.0.2/32", "fd00::2/128"};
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
