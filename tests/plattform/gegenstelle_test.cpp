// The lookups behind the window's check of its peer: /proc/net/tcp, the peer's address, the
// owners that may run the service.
#include "attrappen/fremder_lauscher.hpp"
#include "plattform/posix/gegenstelle.hpp"

#include <algorithm>
#include <gtest/gtest.h>

using namespace plattform;

TEST(Gegenstelle, ProcNetTcpNurLauschendeMitUid) {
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
    }
    EXPECT_TRUE(lauschsockets_lesen("").empty());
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

TEST(Gegenstelle, DienstDarfRootOderDieserBenutzerSein) {
    auto b = dienst_besitzer("VeltoVPN");
    ASSERT_TRUE(b.ok());
    EXPECT_NE(std::find(b->begin(), b->end(), 0u), b->end());
    EXPECT_NE(std::find(b->begin(), b->end(), ::geteuid()), b->end());
    EXPECT_LE(b->size(), 2u);
}
