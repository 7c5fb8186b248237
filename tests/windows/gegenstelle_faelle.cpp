// The peer check's Win32 lookups (GetExtendedTcpTable, QueryServiceStatusEx), as the window
// makes them before it sends a request; the judgement itself runs on made-up tables in
// test_ipc.
#include "einstellungen/einstellungen.hpp"
#include "ipc/gegenstelle.hpp"
#include "plattform/gegenstelle.hpp"
#include "plattform/netz.hpp"
#include "plattform/windows/wine.hpp"
#include "pruefung.hpp"

#include <cstdio>
#include <windows.h>

using namespace plattform;

FALL(eigener_lauscher_steht_mit_unserer_prozessnummer_in_der_tabelle) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 4);
    PRUEFE(lauscher.ok());
    if (!lauscher) return;
    std::uint16_t port = *lokaler_port(lauscher->get());
    auto tabelle = tcp_lauschsockets();
    PRUEFE(tabelle.ok());
    if (!tabelle) return;
    std::uint64_t besitzer = 0;
    int treffer = 0;
    for (const auto& l : *tabelle) {
        if (l.ort == Endpunkt4{0x7F000001, port}) {
            besitzer = l.besitzer;
            ++treffer;
        }
    }
    PRUEFE_GLEICH(treffer, 1);
    // Wine keeps a listening socket's descriptor in the wineserver and finds owners only among
    // its Windows processes' descriptors, so it names none.
    if (plattform::win::unter_wine() && besitzer == 0)
        std::printf("  Wine: der Lauscher hat in GetExtendedTcpTable keinen Besitzer (0)\n");
    else
        PRUEFE_GLEICH(besitzer, static_cast<std::uint64_t>(GetCurrentProcessId()));

    auto c = tcp_verbinden("127.0.0.1", port, 2000);
    PRUEFE(c.ok());
    if (!c) return;
    auto ort = gegenstelle(c->get());
    PRUEFE(ort.ok());
    if (ort) PRUEFE(*ort == (Endpunkt4{0x7F000001, port}));
    // Our own listener is no service's: the window would not talk to it. Under Wine, while a
    // service VeltoVPN runs in this prefix (left by an interrupted run), every listener looks
    // like the service's, so there the check cannot tell.
    auto dienst = dienst_besitzer(DIENST_NAME);
    if (!plattform::win::unter_wine() || (dienst && dienst->empty()))
        PRUEFE(!gegenstelle_pruefen(c->get()).ok());
}

FALL(unbekannter_dienst_hat_keinen_besitzer) {
    auto b = dienst_besitzer("VeltoVPN-Test-gibt-es-nicht");
    PRUEFE(b.ok());
    if (b) PRUEFE(b->empty());
}
