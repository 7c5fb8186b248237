// The peer check's Win32 lookups on a real connection (GetExtendedTcpTable): each end's
// established row with its owning process, found by exactly its two ends.
#include "plattform/gegenstelle.hpp"
#include "plattform/netz.hpp"
#include "plattform/windows/wine.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <windows.h>

using namespace plattform;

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
