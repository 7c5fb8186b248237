// The peer check's Win32 lookups (GetExtendedTcpTable, QueryServiceStatusEx), as the window
// makes them before it sends a request: the listener, the service's process, and each end of a
// real connection with its owning process, found by exactly its two ends. The judgement itself
// runs on made-up tables in test_ipc. Run while no service "VeltoVPN" runs in the prefix.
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

TEST(GegenstelleWindows, BeideEndenEinerVerbindungMitIhremProzess) {
    auto lauscher = tcp_lauschen("127.0.0.1", 0, 4);
    ASSERT_TRUE(lauscher.ok()) << lauscher.fehler();
    const Endpunkt4 ort{0x7F000001, *lokaler_port(lauscher->get())};
    auto c = tcp_verbinden("127.0.0.1", ort.port, 2000);
    ASSERT_TRUE(c.ok()) << c.fehler();
    auto angenommen = tcp_annehmen(lauscher->get());
    ASSERT_TRUE(angenommen.ok()) << angenommen.fehler();
    auto gegenueber = gegenstelle(c->get());
    auto fenster = eigenes_ende(c->get());
    ASSERT_TRUE(gegenueber.ok()) << gegenueber.fehler();
    ASSERT_TRUE(fenster.ok()) << fenster.fehler();
    EXPECT_EQ(*gegenueber, ort);
    EXPECT_EQ(fenster->adresse, 0x7F000001u);
    EXPECT_NE(fenster->port, ort.port);

    // Wine names the owner only where the process holds the socket's descriptor itself (the
    // connecting end); an accepted socket's lives in the wineserver, and then it names none (0).
    auto eine_von_uns = [](const std::vector<Verbindungseintrag>& zeilen, Endpunkt4 lokal,
                           Endpunkt4 fern) {
        return zeilen.size() == 1 && zeilen[0].lokal == lokal && zeilen[0].fern == fern &&
               (zeilen[0].besitzer == GetCurrentProcessId() ||
                (win::unter_wine() && zeilen[0].besitzer == 0));
    };
    auto dienstseite = tcp_verbindung(ort, *fenster);
    ASSERT_TRUE(dienstseite.ok()) << dienstseite.fehler();
    EXPECT_TRUE(eine_von_uns(*dienstseite, ort, *fenster));
    auto fensterseite = tcp_verbindung(*fenster, ort);
    ASSERT_TRUE(fensterseite.ok()) << fensterseite.fehler();
    EXPECT_TRUE(eine_von_uns(*fensterseite, *fenster, ort));
    if (!dienstseite->empty() && !fensterseite->empty())
        std::printf("  Besitzer: angenommenes Ende %llu, verbundenes Ende %llu (wir: %lu)\n",
                    static_cast<unsigned long long>(dienstseite->front().besitzer),
                    static_cast<unsigned long long>(fensterseite->front().besitzer),
                    GetCurrentProcessId());

    // A listener is no connection, and a closed end is no longer established.
    auto keine = tcp_verbindung(ort, Endpunkt4{});
    ASSERT_TRUE(keine.ok()) << keine.fehler();
    EXPECT_TRUE(keine->empty());
    *angenommen = Socket();
    auto geschlossen = tcp_verbindung(ort, *fenster);
    ASSERT_TRUE(geschlossen.ok()) << geschlossen.fehler();
    EXPECT_TRUE(geschlossen->empty());
}
