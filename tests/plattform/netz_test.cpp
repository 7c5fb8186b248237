// TCP on the loopback address: connect, listen and accept over the first address that takes,
// send and receive, the receive limit, a non-blocking accept, and failures that carry the system's
// text of the last attempt.
#if defined(_WIN32)
#include <winsock2.h> // before windows.h
#endif
#include "eigenheiten.hpp"
#include "plattform/netz.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using eigenheiten::code_text;
using namespace plattform;

namespace {
// The codes each side reports: a port already taken, a refused connection, a receive past its
// limit, an accept with nobody waiting.
#if defined(_WIN32)
constexpr int BELEGT = WSAEADDRINUSE;
constexpr int ABGEWIESEN = WSAECONNREFUSED;
constexpr int ZEIT_UM = WSAETIMEDOUT;
constexpr int NIEMAND_WARTET = WSAEWOULDBLOCK;
#else
constexpr int BELEGT = EADDRINUSE;
constexpr int ABGEWIESEN = ECONNREFUSED;
constexpr int ZEIT_UM = EAGAIN;
constexpr int NIEMAND_WARTET = EAGAIN;
#endif

bool belegt(const std::string& text) {
#if defined(_WIN32)
    // Or the port's holder has it for itself alone (SO_EXCLUSIVEADDRUSE).
    if (text.ends_with(code_text(WSAEACCES))) return true;
#endif
    return text.ends_with(code_text(BELEGT));
}
} // namespace

TEST(Netz, VerbindenSendenEmpfangenUndEnde) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 4);
    ASSERT_TRUE(lauscher.ok()) << lauscher.fehler();
    auto port = lokaler_port(lauscher->get());
    ASSERT_TRUE(port.ok() && *port != 0);
    auto client = tcp_verbinden("127.0.0.1", *port, 2000);
    ASSERT_TRUE(client.ok()) << client.fehler();
    auto dienst = tcp_annehmen(lauscher->get());
    ASSERT_TRUE(dienst.ok()) << dienst.fehler();

    ASSERT_TRUE(alles_senden(client->get(), "hallo").ok());
    char puffer[65536];
    auto n = empfangen(dienst->get(), puffer, 8);
    ASSERT_TRUE(n.ok()) << n.fehler();
    EXPECT_EQ(std::string(puffer, *n), "hallo");

    // Far more than one send takes: it arrives whole while the other side reads.
    const std::string gross(1 << 20, 'x');
    Ergebnis<void> gesendet;
    std::thread sender([&] { gesendet = alles_senden(client->get(), gross); });
    std::string angekommen;
    while (angekommen.size() < gross.size()) {
        auto stueck = empfangen(dienst->get(), puffer, sizeof puffer);
        ASSERT_TRUE(stueck.ok()) << stueck.fehler();
        if (*stueck == 0) break;
        angekommen.append(puffer, *stueck);
    }
    sender.join();
    EXPECT_TRUE(gesendet.ok());
    EXPECT_TRUE(angekommen == gross);

    client->zuruecksetzen();
    auto ende = empfangen(dienst->get(), puffer, sizeof puffer);
    ASSERT_TRUE(ende.ok()) << ende.fehler();
    EXPECT_EQ(*ende, 0u);
}

TEST(Netz, FehlerTragenDenTextDesLetztenVersuchs) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 4);
    ASSERT_TRUE(lauscher.ok());
    const std::uint16_t port = *lokaler_port(lauscher->get());

    auto zweiter = tcp_lauschen("127.0.0.1", port, 4);
    ASSERT_FALSE(zweiter.ok());
    EXPECT_TRUE(belegt(zweiter.fehler())) << zweiter.fehler();

    lauscher->zuruecksetzen();
    auto abgewiesen = tcp_verbinden("127.0.0.1", port, 2000);
    ASSERT_FALSE(abgewiesen.ok());
    EXPECT_TRUE(abgewiesen.fehler().ends_with(code_text(ABGEWIESEN))) << abgewiesen.fehler();

    EXPECT_FALSE(tcp_verbinden("kein name", port, 2000).ok());
}

#if !defined(_WIN32)
// Nothing to try: the resolver's own text, no system code.
TEST(NetzUnterPosix, UnbekannterNameTraegtDenTextDesResolvers) {
    auto unbekannt = tcp_verbinden("kein name", 1, 2000);
    ASSERT_FALSE(unbekannt.ok());
    EXPECT_EQ(unbekannt.fehler().find("os error"), std::string::npos) << unbekannt.fehler();
}
#endif

TEST(Netz, EmpfangsgrenzeGibtDenSystemtext) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 4);
    ASSERT_TRUE(lauscher.ok());
    auto client = tcp_verbinden("127.0.0.1", *lokaler_port(lauscher->get()), 2000);
    ASSERT_TRUE(client.ok()) << client.fehler();
    ASSERT_TRUE(empfangsgrenze_setzen(client->get(), 200).ok());
    char puffer[16];
    auto n = empfangen(client->get(), puffer, sizeof puffer);
    ASSERT_FALSE(n.ok());
    EXPECT_TRUE(n.fehler().ends_with(code_text(ZEIT_UM))) << n.fehler();
}

TEST(Netz, NichtBlockierendesAnnehmenKehrtSofortZurueck) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 4);
    ASSERT_TRUE(lauscher.ok());
    ASSERT_TRUE(blockierend_setzen(lauscher->get(), false).ok());
    auto keiner = tcp_annehmen(lauscher->get());
    ASSERT_FALSE(keiner.ok());
    EXPECT_TRUE(keiner.fehler().ends_with(code_text(NIEMAND_WARTET))) << keiner.fehler();
    EXPECT_TRUE(blockierend_setzen(lauscher->get(), true).ok());
}
