/*
 * Checks the channel that kanal() returns as a pair of sender and receiver. Messages must arrive
 * in the order sent, outlive their senders while they wait, and be refused once the receiver is
 * gone. Receiving on an empty channel returns nothing instead of blocking, so a test can send and
 * receive on one thread. Each test opens its own channel and looks into the variant `inhalt`.
 */
#include "kanal/nachricht.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace {
std::string fehlertext(const Nachricht& n) {
    return std::get<Nachricht::Fehler>(n.inhalt).text;
}
} // namespace

TEST(Nachrichten, KommenInSendereihenfolgeUndDannNichts) {
    auto [sender, empfaenger] = kanal();
    EXPECT_FALSE(empfaenger.empfangen());
    Daten d;
    d.name = "N";
    EXPECT_TRUE(sender.senden(Nachricht::Daten{d}));
    EXPECT_TRUE(sender.senden(Nachricht::Fehler{"kaputt"}));
    EXPECT_TRUE(sender.senden(Nachricht::Fertig{}));
    auto a = empfaenger.empfangen();
    ASSERT_TRUE(a);
    EXPECT_EQ(std::get<Nachricht::Daten>(a->inhalt).daten, d);
    EXPECT_EQ(fehlertext(*empfaenger.empfangen()), "kaputt");
    EXPECT_TRUE(std::holds_alternative<Nachricht::Fertig>(empfaenger.empfangen()->inhalt));
    EXPECT_FALSE(empfaenger.empfangen());
}

TEST(Nachrichten, OhneSenderBleibtDasWartendeLesbar) {
    auto [sender, empfaenger] = kanal();
    {
        // The copy dies with this block, its message still queued. The original is then moved into
        // `weg` and destroyed at once, so no sender is left when reading starts.
        Sender klon = sender;
        EXPECT_TRUE(klon.senden(Nachricht::Abgemeldet{}));
    }
    { auto weg = std::move(sender); }
    EXPECT_TRUE(std::holds_alternative<Nachricht::Abgemeldet>(empfaenger.empfangen()->inhalt));
    EXPECT_FALSE(empfaenger.empfangen());
}

TEST(Nachrichten, NachDemSchliessenDesFenstersVerworfen) {
    auto [sender, empfaenger] = kanal();
    // Copied while the receiver still exists; the next line moves the receiver into `fenster` and
    // destroys it.
    Sender job = sender;
    { auto fenster = std::move(empfaenger); }
    EXPECT_FALSE(job.senden(Nachricht::UpdateStatus{"x"}));
    EXPECT_FALSE(job.senden(Nachricht::Fertig{}));
}

TEST(Nachrichten, ZweiJobsGleichzeitigAllesKommtAnJeJobInReihe) {
    auto [sender, empfaenger] = kanal();
    constexpr int N = 2000;
    auto job = [](Sender s, const char* wer) {
        for (int i = 0; i < N; ++i)
            s.senden(Nachricht::Fehler{std::string(wer) + std::to_string(i)});
    };
    std::thread a(job, sender, "a"), b(job, sender, "b");
    int naechstes_a = 0, naechstes_b = 0;
    // Ends only after all 4000 messages, so a lost one would keep it spinning.
    while (naechstes_a + naechstes_b < 2 * N) {
        auto n = empfaenger.empfangen();
        if (!n) continue; // never waits: the loop polls like the frame does
        std::string t = fehlertext(*n);
        // The letter picks the job's counter: "b17" must come when `naechstes_b` is 17. How the
        // two jobs interleave is left open.
        int& z = t[0] == 'a' ? naechstes_a : naechstes_b;
        EXPECT_EQ(std::stoi(t.substr(1)), z);
        ++z;
    }
    a.join();
    b.join();
    EXPECT_FALSE(empfaenger.empfangen());
}

TEST(Nachrichten, JedeVarianteTraegtIhreNutzlast) {
    auto [sender, empfaenger] = kanal();
    UpdateAngebot angebot;
    angebot.manifest.version = "0.2.6";
    angebot.sig = " sig ";
    sender.senden(Nachricht::Angemeldet{"rt", std::nullopt});
    sender.senden(Nachricht::Geraete{{GeraetInfo{"g", "N", "k", "i", ""}}});
    sender.senden(Nachricht::UpdateVerfuegbar{angebot});
    sender.senden(Nachricht::Latenzen{{{"de-1", Messung{12, 0}}, {"nl-1", std::nullopt}}});
    EXPECT_EQ(std::get<Nachricht::Angemeldet>(empfaenger.empfangen()->inhalt).refresh_token, "rt");
    EXPECT_EQ(std::get<Nachricht::Geraete>(empfaenger.empfangen()->inhalt).geraete.at(0).id, "g");
    EXPECT_EQ(std::get<Nachricht::UpdateVerfuegbar>(empfaenger.empfangen()->inhalt).angebot,
              angebot);
    auto l = std::get<Nachricht::Latenzen>(empfaenger.empfangen()->inhalt).werte;
    EXPECT_EQ(l.at("de-1"), (Messung{12, 0}));
    // at() throws for a missing key, so the entry must be present but without a measurement.
    EXPECT_FALSE(l.at("nl-1"));
}
