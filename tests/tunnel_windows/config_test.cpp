/*
 * Checks the configuration text built from a TunnelConfig, the detection of control characters in
 * its fields, and the file path derived from ProgramData. The tests on the configuration start
 * from a fresh beispiel_config() and change only the fields they are about. config_text does not
 * trim values; config_hat_steuerzeichen is a separate check that reports characters such as the
 * line feed that could begin another [Peer] section.
 */
#include "attrappen/simwelt.hpp"
#include "datensaetze/beispiele.hpp"
#include "tunnel_windows/amneziawg.hpp"

#include <gtest/gtest.h>

TEST(Config, TextByteFuerByte) {
    auto c = beispiel_config();
    c.h4 = 18446744073709551615u; // the largest value, written in full
    EXPECT_EQ(config_text(c), "[Interface]\r\n"
                              "PrivateKey = yAup8SN+mJEFao15oed8vzBId+xv2aVTQvLJtJ7mBbs=\r\n"
                              "Address = 10.66.12.7/32, fd00:66::c07/128\r\n"
                              "DNS = 10.66.0.1\r\n"
                              "MTU = 1420\r\n"
                              "Jc = 4\r\n"
                              "Jmin = 40\r\n"
                              "Jmax = 70\r\n"
                              "S1 = 52\r\n"
                              "S2 = 113\r\n"
                              "H1 = 1263925477\r\n"
                              "H2 = 2875113422\r\n"
                              "H3 = 3312480917\r\n"
                              "H4 = 18446744073709551615\r\n"
                              "\r\n"
                              "[Peer]\r\n"
                              "PublicKey = xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=\r\n"
                              "Endpoint = fra.veltovpn.de:51820\r\n"
                              "AllowedIPs = 0.0.0.0/0, ::/0\r\n"
                              "PersistentKeepalive = 25\r\n");
}

TEST(Config, OhneIpv6NurDieIpv4Adresse) {
    auto c = beispiel_config();
    c.adresse6 = "";
    c.lan_erlauben = true; // changes nothing: everything goes through the tunnel
    // The search text includes the start of the DNS line, so a leftover comma or an empty second
    // address after /32 would make it fail.
    EXPECT_NE(config_text(c).find("\r\nAddress = 10.66.12.7/32\r\nDNS"), std::string::npos);
}

TEST(Config, WerteUnveraendertOhneBeschneiden) {
    auto c = beispiel_config();
    c.dns = " 1.1.1.1, 8.8.8.8 ";
    // Of the two spaces after the equals sign, one belongs to the line format and one to the
    // value; the value's trailing space stays before the line end.
    EXPECT_NE(config_text(c).find("\r\nDNS =  1.1.1.1, 8.8.8.8 \r\n"), std::string::npos);
}

TEST(Config, Steuerzeichen) {
    struct Fall {
        std::string TunnelConfig::*feld;
        std::string wert;
        bool verweigert;
    };
    const Fall faelle[] = {
        {&TunnelConfig::endpoint, "203.0.113.5:51820\n[Peer]", true},
        {&TunnelConfig::private_key, "abc\r", true},
        {&TunnelConfig::adresse4, std::string("10.0.0.1\0", 9), true},
        {&TunnelConfig::adresse6, "fd00::1\t", true},
        {&TunnelConfig::server_pubkey, "x\x7f", true},
        {&TunnelConfig::dns, "\x1f", true},
        {&TunnelConfig::dns, "1.1.1.1 ä \xC2\x85", false}, // only C0 controls and DEL count
        {&TunnelConfig::endpoint, "host:1", false},
    };
    for (const auto& f : faelle) {
        auto c = beispiel_config();
        // The member pointer selects the field to overwrite, so one loop covers different fields
        // and the verdict depends on this value alone.
        c.*f.feld = f.wert;
        EXPECT_EQ(config_hat_steuerzeichen(c), f.verweigert) << f.wert;
    }
}

TEST(Config, PfadAusProgramData) {
    Umgebung env;
    env.setzen("ProgramData", "/daten");
    EXPECT_EQ(config_pfad(), "/daten/VeltoVPN/VeltoVPN.conf");
    env.setzen("ProgramData", "");
    // An empty variable counts as set and leads to a relative path. Only a missing or undecodable
    // value, as in the cases below, leads to the fixed folder.
    EXPECT_EQ(config_pfad(), "VeltoVPN/VeltoVPN.conf");
    env.setzen("ProgramData", "\xff");
    EXPECT_EQ(config_pfad(), "/var/lib/VeltoVPN/VeltoVPN.conf");
    env.setzen("ProgramData", std::nullopt);
    EXPECT_EQ(config_pfad(), "/var/lib/VeltoVPN/VeltoVPN.conf");
}
