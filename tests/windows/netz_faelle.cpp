// Winsock: listen, connect with a limit, send and receive, receive limit, refused connects.
#include "plattform/netz.hpp"
#include "pruefung.hpp"

#include <string>
#include <thread>

using namespace plattform;

// Drives the TCP wrappers over loopback, with listener and client in the same case. Each case
// listens on port 0, so the system picks a free port, and those that connect ask lokaler_port for
// it. A connect completes from the listener's backlog, so one thread can connect first and accept
// afterwards. PRUEFE records a failure and runs on, hence the explicit returns before a missing
// socket would be used.
FALL(verbinden_senden_empfangen_und_ende) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 128);
    PRUEFE(lauscher.ok());
    if (!lauscher) return;
    auto port = lokaler_port(lauscher->get());
    PRUEFE(port.ok() && *port != 0);
    auto client = tcp_verbinden("127.0.0.1", *port, 2000);
    PRUEFE(client.ok());
    auto dienst = tcp_annehmen(lauscher->get());
    PRUEFE(dienst.ok());
    if (!client || !dienst) return;
    // 1 MiB is more than the socket buffers are expected to take, so sending needs its own thread
    // while this one reads.
    std::string gross(1 << 20, 'x');
    std::thread sender([&] { PRUEFE(alles_senden(client->get(), gross).ok()); });
    std::string angekommen;
    char puffer[65536];
    while (angekommen.size() < gross.size()) {
        auto n = empfangen(dienst->get(), puffer, sizeof puffer);
        PRUEFE(n.ok());
        if (!n || *n == 0) break;
        angekommen.append(puffer, *n);
    }
    sender.join();
    PRUEFE(angekommen == gross);
    // Closed only after the join, since the sender uses this socket; the peer then reads 0 bytes,
    // the orderly end.
    client->zuruecksetzen();
    auto ende = empfangen(dienst->get(), puffer, sizeof puffer);
    PRUEFE(ende.ok() && *ende == 0);
}

FALL(empfangsgrenze_gibt_den_systemtext) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 128);
    PRUEFE(lauscher.ok());
    if (!lauscher) return;
    auto client = tcp_verbinden("127.0.0.1", *lokaler_port(lauscher->get()), 2000);
    PRUEFE(client.ok());
    if (!client) return;
    // Nobody sends here, so only this limit can end the receive, with 10060 (WSAETIMEDOUT).
    PRUEFE(empfangsgrenze_setzen(client->get(), 200).ok());
    char puffer[16];
    auto n = empfangen(client->get(), puffer, sizeof puffer);
    PRUEFE(!n.ok());
    if (!n) PRUEFE(n.fehler().ends_with("(os error 10060)"));
}

FALL(abgewiesene_verbindung_und_belegter_port) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 128);
    PRUEFE(lauscher.ok());
    if (!lauscher) return;
    std::uint16_t port = *lokaler_port(lauscher->get());
    // The same port a second time: taken.
    auto zweiter = tcp_lauschen("127.0.0.1", port, 128);
    PRUEFE(!zweiter.ok());
    // The prefix matches both 10048 (address in use) and 10013 (access denied).
    if (!zweiter) PRUEFE(zweiter.fehler().find("(os error 100") != std::string::npos);
    lauscher->zuruecksetzen();
    auto r = tcp_verbinden("127.0.0.1", port, 2000);
    PRUEFE(!r.ok());
    if (!r) PRUEFE(r.fehler().ends_with("(os error 10061)"));
}

FALL(nicht_blockierendes_annehmen_kehrt_sofort_zurueck) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 128);
    PRUEFE(lauscher.ok());
    if (!lauscher) return;
    // With no client waiting, a blocking accept would hang; now it fails with 10035
    // (WSAEWOULDBLOCK).
    PRUEFE(blockierend_setzen(lauscher->get(), false).ok());
    auto keiner = tcp_annehmen(lauscher->get());
    PRUEFE(!keiner.ok());
    if (!keiner) PRUEFE(keiner.fehler().ends_with("(os error 10035)"));
    PRUEFE(blockierend_setzen(lauscher->get(), true).ok());
}
