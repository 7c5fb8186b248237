/*
 * Checks when a redraw request makes a frame due and when it calls the wake-up callback. A request
 * sets a deadline in the Zeichenplan; faellig_nehmen(t) returns true once t has reached it and
 * thereby uses it up. Bildtakt works on a shared Zeichenplan and adds input as a second reason to
 * draw, with gezeichnet() reporting each frame back. Apart from the test with threads, time is a
 * fixed value plus offsets, so nothing has to sleep.
 */
#include "gui/bildtakt.hpp"
#include "gui/zeichenplan.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Uhr = Zeichenplan::Uhr;

namespace {
struct Aufbau {
    Uhr::time_point jetzt{};
    int geweckt = 0;
    // Both callbacks capture this, so an Aufbau must stay where it was built. The plan comes last
    // because members are initialised in order and its callbacks use the two above.
    Zeichenplan plan{[this] { ++geweckt; }, [this] { return jetzt; }};
};
} // namespace

TEST(Zeichenplan, OhneAnforderungKeinBild) {
    Aufbau a;
    EXPECT_FALSE(a.plan.frist());
    EXPECT_FALSE(a.plan.faellig_nehmen(a.jetzt + 10s));
    EXPECT_EQ(a.geweckt, 0);
}

TEST(Zeichenplan, SofortWecktUndIstEinmalFaellig) {
    Aufbau a;
    a.plan.neu_zeichnen();
    EXPECT_EQ(a.geweckt, 1);
    EXPECT_TRUE(a.plan.faellig_nehmen(a.jetzt));
    EXPECT_FALSE(a.plan.faellig_nehmen(a.jetzt)); // used up
}

TEST(Zeichenplan, VerzoegerungIstErstNachAblaufFaellig) {
    Aufbau a;
    a.plan.neu_zeichnen_nach(16ms);
    EXPECT_EQ(a.plan.frist(), a.jetzt + 16ms);
    EXPECT_FALSE(a.plan.faellig_nehmen(a.jetzt + 15ms));
    EXPECT_TRUE(a.plan.faellig_nehmen(a.jetzt + 16ms));
}

TEST(Zeichenplan, FruehesteFristGiltUndNurSieWeckt) {
    Aufbau a;
    a.plan.neu_zeichnen_nach(200ms);
    a.plan.neu_zeichnen_nach(60ms);
    a.plan.neu_zeichnen_nach(500ms); // later than the waiting one: no wake-up
    // 200 ms wakes as the first deadline, 60 ms wakes again because it is earlier, 500 ms changes
    // nothing.
    EXPECT_EQ(a.geweckt, 2);
    EXPECT_EQ(a.plan.frist(), a.jetzt + 60ms);
}

TEST(Zeichenplan, NachAbschaltenWirdNichtMehrGeweckt) {
    Aufbau a;
    a.plan.abschalten();
    a.plan.neu_zeichnen();
    EXPECT_EQ(a.geweckt, 0);
}

TEST(Zeichenplan, AnforderungenAusVielenFaedenKommenAn) {
    std::atomic<int> geweckt = 0;
    Zeichenplan plan([&] { ++geweckt; });
    std::vector<std::thread> faeden;
    for (int i = 0; i < 8; ++i)
        faeden.emplace_back([&] {
            for (int j = 0; j < 1000; ++j)
                plan.neu_zeichnen();
        });
    for (auto& f : faeden)
        f.join();
    EXPECT_GE(geweckt.load(), 1);
    EXPECT_TRUE(plan.faellig_nehmen(Uhr::now()));
}

TEST(Bildtakt, ErstesBildSofortDannNurAufEingabeOderAnforderung) {
    Aufbau a;
    // The empty deleter leaves ownership with a, which outlives both this pointer and takt.
    auto plan = std::shared_ptr<Zeichenplan>(&a.plan, [](Zeichenplan*) {});
    Bildtakt takt(plan);
    EXPECT_TRUE(takt.eingabe_wartet());
    EXPECT_TRUE(takt.bild_faellig(a.jetzt)); // the first frame
    takt.gezeichnet();
    // The frame after a frame drawn for input follows by itself, once.
    EXPECT_FALSE(takt.eingabe_wartet());
    EXPECT_TRUE(takt.bild_faellig(a.jetzt));
    takt.gezeichnet();
    EXPECT_FALSE(takt.bild_faellig(a.jetzt));

    takt.eingabe();
    EXPECT_TRUE(takt.eingabe_wartet());
    EXPECT_TRUE(takt.bild_faellig(a.jetzt));
    takt.gezeichnet();
    // The follow-up frame must be drawn as well, or it would still be due at 15 ms below.
    EXPECT_TRUE(takt.bild_faellig(a.jetzt));
    takt.gezeichnet();

    // A delayed request only at its time; the frame it brings asks for no other.
    plan->neu_zeichnen_nach(16ms);
    EXPECT_FALSE(takt.bild_faellig(a.jetzt + 15ms));
    EXPECT_TRUE(takt.bild_faellig(a.jetzt + 16ms));
    takt.gezeichnet();
    EXPECT_FALSE(takt.bild_faellig(a.jetzt + 1s));
}
