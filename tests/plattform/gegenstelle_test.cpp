// The lookups behind the window's check of its peer: /proc/net/tcp, the socket diagnostics, both
// ends of a connection, the owners that may run the service.
#include "attrappen/fremder_lauscher.hpp"
#include "plattform/posix/gegenstelle.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace plattform;

TEST(Gegenstelle, ProcNetTcpLauschendeUndVerbindungenMitUid) {
    // The kernel's layout (little-endian machine): addresses as native words of network-order
    // bytes, ports in host order.
    const std::string text =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
        "timeout inode\n"
        "   0: 0100007F:B91F 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        "
        "0 4711 1 0000000000000000 100 0 0 10 0\n"
        "   1: 00000000:A874 00000000:0000 0A 00000000:00000000 00:00000000 00000000 65534        "
        "0 4712 1 0000000000000000 100 0 0 10 0\n"
        "   2: 0100007F:B91F 0100007F:D431 01 00000000:00000000 00:00000000 00000000     0        "
        "0 4713 1 0000000000000000 20 4 30 10 -1\n"
        "   3: kaputt\n";
    auto liste = lauschsockets_lesen(text);
    if (htonl(1) != 1) { // the test's sample is little-endian
        const std::vector<Lauschsocket> erwartet = {{{0x7F000001, 47391}, 0},
                                                    {{0x00000000, 43124}, 65534}};
        EXPECT_EQ(liste, erwartet);
        // The service's end of the connection from port 54321, not the listener beside it.
        const Endpunkt4 dienst{0x7F000001, 47391}, fenster{0x7F000001, 54321};
        EXPECT_EQ(verbindung_lesen(text, dienst, fenster),
                  (std::vector<Verbindungseintrag>{{dienst, fenster, 0}}));
        EXPECT_TRUE(verbindung_lesen(text, fenster, dienst).empty());
        EXPECT_TRUE(verbindung_lesen(text, dienst, Endpunkt4{0x7F000001, 0}).empty());
    }
    EXPECT_TRUE(lauschsockets_lesen("").empty());
    EXPECT_TRUE(verbindung_lesen("", {}, {}).empty());
}

// Both ways to the kernel's table see our own listener under our uid and the stranger's under
// nobody's, and only listeners.
TEST(Gegenstelle, EchteTabelleKenntEigeneUndFremdeLauscher) {
    auto eigener = tcp_lauschen("127.0.0.1", 0, 4);
    ASSERT_TRUE(eigener.ok());
    const std::uint16_t port = *lokaler_port(eigener->get());
    FremderLauscher fremd;
    auto c = tcp_verbinden("127.0.0.1", port, 2000);
    ASSERT_TRUE(c.ok());

    for (auto [name, tabelle] :
         {std::pair("netlink", lauschsockets_netlink()), std::pair("proc", lauschsockets_proc()),
          std::pair("tcp_lauschsockets", tcp_lauschsockets())}) {
        ASSERT_TRUE(tabelle.ok()) << name << ": " << tabelle.fehler();
        auto besitzer = [&](std::uint16_t p) {
            std::vector<std::uint64_t> b;
            for (const auto& l : *tabelle)
                if (l.ort == Endpunkt4{0x7F000001, p}) b.push_back(l.besitzer);
            return b;
        };
        // The connection's own two ends are no listeners.
        EXPECT_EQ(besitzer(port), std::vector<std::uint64_t>{::geteuid()}) << name;
        if (fremd.bereit()) {
            EXPECT_EQ(besitzer(fremd.port()), std::vector<std::uint64_t>{FremderLauscher::NOBODY})
                << name;
        }
    }

    auto ort = gegenstelle(c->get());
    ASSERT_TRUE(ort.ok()) << ort.fehler();
    EXPECT_EQ(*ort, (Endpunkt4{0x7F000001, port}));
}

// Both ways find the other end of exactly this connection with the user who accepted it, and
// nothing for ends that are not connected.
TEST(Gegenstelle, EchteTabelleKenntDasAndereEndeDerVerbindung) {
    auto eigener = tcp_lauschen("127.0.0.1", 0, 4);
    ASSERT_TRUE(eigener.ok());
    const Endpunkt4 ort{0x7F000001, *lokaler_port(eigener->get())};
    auto c = tcp_verbinden("127.0.0.1", ort.port, 2000);
    ASSERT_TRUE(c.ok());
    auto angenommen = tcp_annehmen(eigener->get());
    ASSERT_TRUE(angenommen.ok());
    auto fenster = eigenes_ende(c->get());
    ASSERT_TRUE(fenster.ok()) << fenster.fehler();
    EXPECT_EQ(fenster->adresse, 0x7F000001u);

    // A connection the stranger accepted before its port was handed to a listener of ours.
    FremderLauscher fremd(true);
    std::optional<Socket> zum_fremden;
    std::optional<Socket> danach;
    Endpunkt4 fremder_ort{0x7F000001, fremd.port()}, zum_fremden_ende;
    if (fremd.bereit()) {
        zum_fremden = tcp_verbinden("127.0.0.1", fremd.port(), 2000).wert();
        ASSERT_TRUE(fremd.uebergabe_abwarten());
        danach = tcp_lauschen("127.0.0.1", fremd.port(), 4).wert();
        zum_fremden_ende = eigenes_ende(zum_fremden->get()).wert();
    }

    using Suche = Ergebnis<std::vector<Verbindungseintrag>> (*)(Endpunkt4, Endpunkt4);
    for (auto [name, suche] : {std::pair<const char*, Suche>("netlink", verbindung_netlink),
                               std::pair<const char*, Suche>("proc", verbindung_proc),
                               std::pair<const char*, Suche>("tcp_verbindung", tcp_verbindung)}) {
        auto e = suche(ort, *fenster);
        ASSERT_TRUE(e.ok()) << name << ": " << e.fehler();
        EXPECT_EQ(*e, (std::vector<Verbindungseintrag>{{ort, *fenster, ::geteuid()}})) << name;
        // The window's own end is found the other way round, and only that.
        auto umgekehrt = suche(*fenster, ort);
        ASSERT_TRUE(umgekehrt.ok()) << name;
        EXPECT_EQ(*umgekehrt, (std::vector<Verbindungseintrag>{{*fenster, ort, ::geteuid()}}))
            << name;
        if (fremd.bereit()) {
            auto f = suche(fremder_ort, zum_fremden_ende);
            ASSERT_TRUE(f.ok()) << name << ": " << f.fehler();
            EXPECT_EQ(*f, (std::vector<Verbindungseintrag>{
                              {fremder_ort, zum_fremden_ende, FremderLauscher::NOBODY}}))
                << name;
        }
    }
    // No such connection: the kernel answers the exact question with the listener that would
    // take it, or with ENOENT; either way no entry is named.
    const Endpunkt4 keiner{0x7F000001, 1};
    auto nl = verbindung_netlink(ort, keiner);
    EXPECT_TRUE(!nl.ok() || nl->empty());
    for (auto e : {verbindung_proc(ort, keiner), tcp_verbindung(ort, keiner)}) {
        ASSERT_TRUE(e.ok()) << e.fehler();
        EXPECT_TRUE(e->empty());
    }
}

TEST(Gegenstelle, DienstDarfRootOderDieserBenutzerSein) {
    auto b = dienst_besitzer("VeltoVPN");
    ASSERT_TRUE(b.ok());
    EXPECT_NE(std::find(b->begin(), b->end(), 0u), b->end());
    EXPECT_NE(std::find(b->begin(), b->end(), ::geteuid()), b->end());
    EXPECT_LE(b->size(), 2u);
}
