// The peer check's Win32 lookups (GetExtendedTcpTable, QueryServiceStatusEx), as the window
// makes them before it sends a request; the judgement itself runs on made-up tables in
// test_ipc. Run while no service "VeltoVPN" runs in the prefix.
#include "einstellungen/einstellungen.hpp"
#include "ipc/gegenstelle.hpp"
#include "plattform/gegenstelle.hpp"
#include "plattform/netz.hpp"
#include "plattform/windows/wine.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <windows.h>

using namespace plattform;

TEST(GegenstelleWindows, EigenerLauscherStehtMitUnsererProzessnummerInDerTabelle) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 4);
    ASSERT_TRUE(lauscher.ok()) << lauscher.fehler();
    std::uint16_t port = *lokaler_port(lauscher->get());
    auto tabelle = tcp_lauschsockets();
    ASSERT_TRUE(tabelle.ok()) << tabelle.fehler();
    std::uint64_t besitzer = 0;
    int treffer = 0;
    for (const auto& l : *tabelle) {
        if (l.ort == Endpunkt4{0x7F000001, port}) {
            besitzer = l.besitzer;
            ++treffer;
        }
    }
    EXPECT_EQ(treffer, 1);
    // Wine keeps a listening socket's descriptor in the wineserver and finds owners only among
    // its Windows processes' descriptors, so it names none.
    if (plattform::win::unter_wine() && besitzer == 0)
        std::printf("  Wine: der Lauscher hat in GetExtendedTcpTable keinen Besitzer (0)\n");
    else
        EXPECT_EQ(besitzer, static_cast<std::uint64_t>(GetCurrentProcessId()));

    auto c = tcp_verbinden("127.0.0.1", port, 2000);
    ASSERT_TRUE(c.ok()) << c.fehler();
    auto ort = gegenstelle(c->get());
    ASSERT_TRUE(ort.ok()) << ort.fehler();
    EXPECT_TRUE(*ort == (Endpunkt4{0x7F000001, port}));
    // Our own listener is no service's: the window would not talk to it. Under Wine, while a
    // service VeltoVPN runs in this prefix (left by an interrupted run), every listener looks
    // like the service's, so there the check cannot tell.
    auto dienst = dienst_besitzer(DIENST_NAME);
    if (!plattform::win::unter_wine() || (dienst && dienst->empty()))
        EXPECT_FALSE(gegenstelle_pruefen(c->get()).ok());
    else
        std::printf("  Wine: ein Dienst VeltoVPN läuft, der eigene Lauscher gilt als seiner\n");
}

TEST(GegenstelleWindows, UnbekannterDienstHatKeinenBesitzer) {
    auto b = dienst_besitzer("VeltoVPN-Test-gibt-es-nicht");
    ASSERT_TRUE(b.ok()) << b.fehler();
    EXPECT_TRUE(b->empty());
}
