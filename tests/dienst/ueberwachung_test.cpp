/*
 * Drives the tunnel monitor tick by tick against a scripted tunnel and checks the stored status,
 * the failure counter and the calls made. Most tests set the wanted state with gewuenscht(),
 * adjust the script, then call tick(), which passes the same ausfall each time so that the count
 * carries over. The last two run the whole loop, with a sleep callback that also decides when it
 * ends.
 */
#include "dienst/ueberwachung.hpp"
#include "skript.hpp"

#include <gtest/gtest.h>

namespace {

struct Fixture : ::testing::Test {
    std::shared_ptr<Skript> skript = std::make_shared<Skript>();
    Dienstzugang zugang = neue_dienstlage(skript);
    // Owned by the caller of the tick, not by the service state; it numbers the ticks without a
    // working tunnel and thereby selects the ones that try a bring-up.
    std::uint32_t ausfall = 0;

    Dienstlage& lage() { return zugang->lage; }
    // Sets up a wanted connection; `aktiv` tells whether its tunnel counts as up, which decides if
    // the next tick checks it or goes to the retry schedule. Neither the error text nor ausfall is
    // touched.
    void gewuenscht(bool aktiv) {
        lage().verbindung_gewuenscht = true;
        lage().verbindungs_config = config_mit("a:1");
        lage().tunnel_aktiv = aktiv;
        lage().letzter_status.zustand = Zustand::Verbinde;
        lage().letzter_status.endpoint = "a:1";
    }
    void tick() { ASSERT_TRUE(ueberwachung_tick(*zugang, ausfall)); }
};

} // namespace

using Ueberwachung = Fixture;

TEST_F(Ueberwachung, OhneGewuenschtenTunnelNurDerZaehler) {
    ausfall = 7;
    lage().letzter_status.fehler = "bleibt";
    tick();
    EXPECT_EQ(ausfall, 0u);
    EXPECT_TRUE(skript->protokoll.empty()); // no outside program at all
    EXPECT_EQ(lage().letzter_status.fehler, "bleibt");
}

// A handshake younger than 180 seconds means connected: 179 clears error and counter, 180 does
// not. A missing handshake or missing readings are treated like a stale one, and the tunnel is
// left in place.
TEST_F(Ueberwachung, HandshakeGrenze) {
    struct Fall {
        std::optional<TunnelMesswerte> messwerte;
        Zustand zustand;
        std::uint32_t ausfall_danach;
        std::optional<std::string> fehler_danach;
    };
    const Fall faelle[] = {
        {TunnelMesswerte{179, 1, 1}, Zustand::Verbunden, 0, std::nullopt},
        {TunnelMesswerte{0, 1, 1}, Zustand::Verbunden, 0, std::nullopt},
        {TunnelMesswerte{180, 1, 1}, Zustand::Verbinde, 9, "alt"},
        {TunnelMesswerte{std::nullopt, 1, 1}, Zustand::Verbinde, 9, "alt"},
        {std::nullopt, Zustand::Verbinde, 9, "alt"},
    };
    for (const auto& f : faelle) {
        gewuenscht(true);
        lage().letzter_status.fehler = "alt";
        ausfall = 9;
        skript->messwerte = f.messwerte;
        skript->protokoll.clear();
        tick();
        EXPECT_EQ(lage().letzter_status.zustand, f.zustand);
        EXPECT_EQ(ausfall, f.ausfall_danach);
        EXPECT_EQ(lage().letzter_status.fehler, f.fehler_danach);
        EXPECT_EQ(skript->protokoll, (std::vector<std::string>{"laeuft", "status"}));
        // The monitor never writes live values into the stored status.
        EXPECT_EQ(lage().letzter_status.handshake_vor_s, std::nullopt);
        EXPECT_EQ(lage().letzter_status.endpoint, "a:1");
    }
}

// The removal comes before the new bring-up, in the same tick. The counter goes from 0 to 1, which
// is an attempt tick, and the state stays Verbinde because no handshake has been seen yet.
TEST_F(Ueberwachung, GestoppterDienstWirdEntferntUndSofortNeuAufgebaut) {
    gewuenscht(true);
    skript->laeuft = false;
    tick();
    EXPECT_EQ(skript->protokoll, (std::vector<std::string>{"laeuft", "abbauen", "aufbauen a:1"}));
    EXPECT_EQ(ausfall, 1u);
    EXPECT_TRUE(lage().tunnel_aktiv);
    EXPECT_EQ(lage().letzter_status.zustand, Zustand::Verbinde);
}

TEST_F(Ueberwachung, Wiederholungsplan) {
    gewuenscht(false);
    lage().letzter_status.zustand = Zustand::Gesperrt;
    // More failures than the 61 ticks can use, since an empty queue would mean success and end the
    // series.
    for (int i = 0; i < 100; ++i)
        skript->aufbau_fehler.push_back("Tunnel startet nicht");
    std::vector<int> versuche;
    for (int t = 1; t <= 61; ++t) {
        skript->protokoll.clear();
        tick();
        EXPECT_EQ(lage().letzter_status.zustand, Zustand::Gesperrt);
        if (!skript->protokoll.empty()) versuche.push_back(t);
    }
    // Attempts fall on counts 1 to 3, then on multiples of 15. With tunnel_aktiv false the other
    // ticks ask nothing, so a non-empty log marks an attempt.
    EXPECT_EQ(versuche, (std::vector<int>{1, 2, 3, 15, 30, 45, 60}));
    EXPECT_EQ(lage().letzter_status.fehler, "Tunnel startet nicht");
}

TEST_F(Ueberwachung, ErfolgreicherVersuchSetztDenZaehlerNichtZurueck) {
    gewuenscht(false);
    skript->aufbau_fehler = {"x", "x", std::nullopt};
    tick();
    tick();
    tick(); // third attempt succeeds
    EXPECT_TRUE(lage().tunnel_aktiv);
    EXPECT_EQ(lage().letzter_status.fehler, std::nullopt);
    EXPECT_EQ(ausfall, 3u);
    skript->laeuft = false; // dropped again before any handshake
    skript->aufbau_fehler = std::deque<std::optional<std::string>>(20, "y");
    std::vector<std::uint32_t> versuche;
    for (int t = 0; t < 12; ++t) {
        skript->protokoll.clear();
        tick();
        for (auto& p : skript->protokoll)
            if (p.rfind("aufbauen", 0) == 0) versuche.push_back(ausfall);
    }
    // The counter goes on from 3, so the twelve ticks cover 4 to 15 and only 15 tries. A reset on
    // success would let a tunnel that keeps dropping restart the quick attempts each time.
    EXPECT_EQ(versuche, (std::vector<std::uint32_t>{15}));
}

TEST_F(Ueberwachung, VerbundenSetztDenZaehlerZurueck) {
    gewuenscht(false);
    skript->aufbau_fehler = {"x", std::nullopt};
    tick();
    tick();
    EXPECT_EQ(ausfall, 2u);
    // The script's default handshake of 5 seconds is below the limit, so this tick, not the
    // successful bring-up before it, resets the counter.
    tick(); // running, fresh handshake
    EXPECT_EQ(lage().letzter_status.zustand, Zustand::Verbunden);
    EXPECT_EQ(ausfall, 0u);
}

TEST_F(Ueberwachung, SchlafVorJedemTick) {
    gewuenscht(false);
    skript->aufbau_fehler = std::deque<std::optional<std::string>>(10, "x");
    int schlaefe = 0;
    tunnel_ueberwachen(zugang, [&] {
        // Before each tick, and outside the lock.
        EXPECT_TRUE(zugang->mutex.try_lock());
        // A successful try_lock holds the mutex, so it must be released before the loop goes on.
        zugang->mutex.unlock();
        return ++schlaefe <= 4;
    });
    // Four calls return true and give four ticks; the fifth returns false and ends the loop
    // without another.
    EXPECT_EQ(schlaefe, 5);
    EXPECT_EQ(skript->aufbau_fehler.size(), 7u); // ticks 1 to 3 tried, tick 4 did not
}

TEST_F(Ueberwachung, UnbrauchbarerZustandBeendetDenMonitor) {
    zugang->unbrauchbar = true;
    int schlaefe = 0;
    tunnel_ueberwachen(zugang, [&] { return ++schlaefe < 100; });
    // The flag ends the loop after the first sleep, although the callback would allow 99 rounds.
    EXPECT_EQ(schlaefe, 1);
}
