#include "gui/zeichenplan.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Uhr = Zeichenplan::Uhr;

namespace {
struct Aufbau {
    Uhr::time_point jetzt{};
    int geweckt = 0;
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
