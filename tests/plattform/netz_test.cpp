// The address loop behind connecting and listening: the first address that takes wins, and a
// failure carries the system's text of the last attempt.
#include "plattform/netz.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

using namespace plattform;

namespace {
std::string code_text(int code) {
    return "(os error " + std::to_string(code) + ")";
}
} // namespace

TEST(Netz, VerbindenUndAnnehmenUeberDieErsteAdresse) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 4);
    ASSERT_TRUE(lauscher.ok()) << lauscher.fehler();
    auto port = lokaler_port(lauscher->get());
    ASSERT_TRUE(port.ok() && *port != 0);
    auto client = tcp_verbinden("127.0.0.1", *port, 2000);
    ASSERT_TRUE(client.ok()) << client.fehler();
    auto dienst = tcp_annehmen(lauscher->get());
    ASSERT_TRUE(dienst.ok()) << dienst.fehler();
    ASSERT_TRUE(alles_senden(client->get(), "hallo").ok());
    char puffer[8];
    auto n = empfangen(dienst->get(), puffer, sizeof puffer);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(std::string(puffer, *n), "hallo");
}

TEST(Netz, FehlerTragenDenTextDesLetztenVersuchs) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 4);
    ASSERT_TRUE(lauscher.ok());
    const std::uint16_t port = *lokaler_port(lauscher->get());

    auto zweiter = tcp_lauschen("127.0.0.1", port, 4);
    ASSERT_FALSE(zweiter.ok());
    EXPECT_TRUE(zweiter.fehler().ends_with(code_text(EADDRINUSE))) << zweiter.fehler();

    lauscher->zuruecksetzen();
    auto abgewiesen = tcp_verbinden("127.0.0.1", port, 2000);
    ASSERT_FALSE(abgewiesen.ok());
    EXPECT_TRUE(abgewiesen.fehler().ends_with(code_text(ECONNREFUSED))) << abgewiesen.fehler();

    // Nothing to try: the resolver's own text, no system code.
    auto unbekannt = tcp_verbinden("kein name", port, 2000);
    ASSERT_FALSE(unbekannt.ok());
    EXPECT_EQ(unbekannt.fehler().find("os error"), std::string::npos) << unbekannt.fehler();
}
