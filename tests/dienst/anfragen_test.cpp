/*
 * Sends requests through anfrage_bearbeiten to a scripted system and checks the reply, the calls
 * that reached the system and the state kept for the next request. Each test starts with a fresh
 * script that is shared with the service state, so failures and readings can be set beforehand and
 * the call log read afterwards. Replies add the version and, with an active tunnel, live values to
 * the stored status, which is why reply and stored state are checked separately. The last two
 * tests concern the lock: measuring runs outside it, and an exception under it makes the state
 * unusable.
 */
#include "dienst/dienstlage.hpp"
#include "skript.hpp"

#include <future>
#include <gtest/gtest.h>

namespace {

struct Fixture : ::testing::Test {
    // Has to stand before zugang, which is built from it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<Skript> skript = std::make_shared<Skript>();
    Dienstzugang zugang = neue_dienstlage(skript);

    // For requests that must be answered. A missing reply is recorded as a failure, and the
    // default Status lets the test run on.
    Status senden(Anfrage a) {
        auto s = anfrage_bearbeiten(zugang, std::move(a));
        EXPECT_TRUE(s);
        return s.value_or(Status{});
    }
    static Anfrage verbinden(const std::string& endpoint) {
        return Anfrage{Anfrage::Verbinden{config_mit(endpoint)}};
    }
    // Reads the state without taking the mutex, so use it only while no request is running in
    // another thread.
    Dienstlage& lage() { return zugang->lage; }
};

// The expected reply without live values; the version is set because replies carry it.
Status erwartet(Zustand z, std::optional<std::string> fehler = std::nullopt,
                std::optional<std::string> endpoint = std::nullopt) {
    Status s;
    s.zustand = z;
    s.fehler = std::move(fehler);
    s.endpoint = std::move(endpoint);
    s.version = "0.2.5";
    return s;
}

} // namespace

using Anfragen = Fixture;

TEST_F(Anfragen, VerbindenBautAufUndAntwortetVerbinde) {
    auto s = senden(verbinden("a:1"));
    // A tunnel that was set up leads to Verbinde, not directly to Verbunden.
    auto e = erwartet(Zustand::Verbinde, std::nullopt, "a:1");
    e.handshake_vor_s = 5; // live values of the now active tunnel
    e.empfangen = 100;
    e.gesendet = 200;
    EXPECT_EQ(s, e);
    // The second entry is the live reading for the reply, taken within the same request.
    EXPECT_EQ(skript->protokoll, (std::vector<std::string>{"aufbauen a:1", "status"}));
    EXPECT_TRUE(lage().tunnel_aktiv);
    EXPECT_TRUE(lage().verbindung_gewuenscht);
    EXPECT_EQ(lage().verbindungs_config, config_mit("a:1"));
    // The stored status keeps no live values and no version.
    EXPECT_EQ(lage().letzter_status.handshake_vor_s, std::nullopt);
    EXPECT_EQ(lage().letzter_status.version, "");
}

// The old tunnel is removed before the new one is set up, so a failure leaves none active. The
// state becomes Gesperrt, but the wish to connect and the new config are kept.
TEST_F(Anfragen, VerbindenBeiAktivemTunnelEntferntDenAltenZuerst) {
    senden(verbinden("a:1"));
    // Drops the calls of the first connection, so the comparison below sees only those of the
    // second.
    skript->protokoll.clear();
    skript->aufbau_fehler = {"Zugriff verweigert"};
    auto s = senden(verbinden("b:2"));
    EXPECT_EQ(skript->protokoll, (std::vector<std::string>{"abbauen", "aufbauen b:2"}));
    EXPECT_EQ(s, erwartet(Zustand::Gesperrt, "Zugriff verweigert", "b:2"));
    EXPECT_FALSE(lage().tunnel_aktiv);
    EXPECT_TRUE(lage().verbindung_gewuenscht);
    EXPECT_EQ(lage().verbindungs_config, config_mit("b:2"));
}

// The same failure without an earlier tunnel: no abbauen is logged, and the error text reaches the
// reply unchanged.
TEST_F(Anfragen, VerbindenOhneAmneziawg) {
    skript->aufbau_fehler = {"AmneziaWG fehlt – bitte VeltoVPN neu installieren"};
    EXPECT_EQ(
        senden(verbinden("a:1")),
        erwartet(Zustand::Gesperrt, "AmneziaWG fehlt – bitte VeltoVPN neu installieren", "a:1"));
    EXPECT_EQ(skript->protokoll, (std::vector<std::string>{"aufbauen a:1"})); // inactive: no awg
}

TEST_F(Anfragen, TrennenBautImmerAbUndSetztZurueck) {
    // No tunnel exists yet, and abbauen is called all the same.
    EXPECT_EQ(senden(Anfrage{Anfrage::Trennen{}}), erwartet(Zustand::Getrennt));
    EXPECT_EQ(skript->protokoll, (std::vector<std::string>{"abbauen"}));

    senden(verbinden("a:1"));
    EXPECT_EQ(senden(Anfrage{Anfrage::Trennen{}}), erwartet(Zustand::Getrennt));
    EXPECT_FALSE(lage().tunnel_aktiv);
    EXPECT_FALSE(lage().verbindung_gewuenscht);
    EXPECT_EQ(lage().verbindungs_config, std::nullopt);
}

TEST_F(Anfragen, StatusOhneAwgBehaeltDieGespeichertenWerte) {
    senden(verbinden("a:1"));
    // The tunnel counts as active, but the script returns no readings: the reply falls back to the
    // stored status, with no handshake and zero counters.
    skript->messwerte = std::nullopt;
    EXPECT_EQ(senden(Anfrage{Anfrage::Status{}}), erwartet(Zustand::Verbinde, std::nullopt, "a:1"));
}

// The message of Aktualisieren stands only in its own reply. The Status request after it shows the
// stored error "alt" again.
TEST_F(Anfragen, AktualisierenAendertNurDieAntwort) {
    skript->aufbau_fehler = {"alt"};
    senden(verbinden("a:1"));
    auto s = senden(Anfrage{Anfrage::Aktualisieren{"m", "s", "p"}});
    EXPECT_EQ(s, erwartet(Zustand::Gesperrt, "Unter Windows installiert die App das Update selbst",
                          "a:1"));
    EXPECT_EQ(senden(Anfrage{Anfrage::Status{}}), erwartet(Zustand::Gesperrt, "alt", "a:1"));
}

TEST_F(Anfragen, MessenHoechstens32InZielreihenfolge) {
    // Each target carries its number, so z17 gives Messung{17, 20} and the order of the results
    // can be checked however the pings run. z3 throws and z4 gives nothing; both must become an
    // empty entry without moving the others.
    skript->messfunktion = [](const std::string& ziel) -> std::optional<Messung> {
        int n = std::stoi(ziel.substr(1));
        if (n == 3) throw std::runtime_error("Thread bricht ab");
        if (n == 4) return std::nullopt;
        return Messung{static_cast<std::uint32_t>(n), 20};
    };
    std::vector<std::string> ziele;
    for (int i = 0; i < 40; ++i)
        ziele.push_back("z" + std::to_string(i));
    auto s = senden(Anfrage{Anfrage::Messen{ziele}});
    // Of the 40 targets z0 to z39 only the first 32 are measured; the rest are not even started.
    EXPECT_EQ(skript->messungen, 32);
    ASSERT_EQ(s.messung.size(), 32u);
    for (std::uint32_t i = 0; i < 32; ++i) {
        if (i == 3 || i == 4) {
            EXPECT_EQ(s.messung[i], std::nullopt);
        } else {
            EXPECT_EQ(s.messung[i], (Messung{i, 20}));
        }
    }
    EXPECT_EQ(s.zustand, Zustand::Getrennt);
    // Measurements belong to the one reply: they are not stored, and the next Status has none.
    EXPECT_TRUE(lage().letzter_status.messung.empty());
    EXPECT_TRUE(senden(Anfrage{Anfrage::Status{}}).messung.empty());
}

TEST_F(Anfragen, MessenOhneZiele) {
    auto s = senden(Anfrage{Anfrage::Messen{}});
    EXPECT_EQ(s, erwartet(Zustand::Getrennt));
    EXPECT_EQ(skript->messungen, 0);
}

// If the lock were held while measuring, the Status request would wait for a ping that ends only
// after it, and the test would hang.
TEST_F(Anfragen, PingsLaufenAusserhalbDerSperre) {
    std::promise<void> freigabe;
    // A shared_future can be copied, so the lambda can hold its own; a plain future cannot be
    // captured by copy.
    auto warten = freigabe.get_future().share();
    skript->messfunktion = [warten](const std::string&) -> std::optional<Messung> {
        warten.wait();
        return Messung{1, 0};
    };
    // launch::async forces a separate thread. Without it the call could be deferred until get(),
    // and the two requests would not overlap.
    auto messen = std::async(std::launch::async, [&] {
        return anfrage_bearbeiten(zugang, Anfrage{Anfrage::Messen{{"a"}}});
    });
    // While the ping hangs, other requests are served.
    EXPECT_EQ(senden(Anfrage{Anfrage::Status{}}).zustand, Zustand::Getrennt);
    // Must come before get(), which would otherwise wait for a ping that cannot end.
    freigabe.set_value();
    auto s = messen.get();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->messung, (std::vector<std::optional<Messung>>{Messung{1, 0}}));
}

TEST_F(Anfragen, EinAbbruchUnterDerSperreMachtDenZustandUnbrauchbar) {
    skript->aufbau_wirft = true;
    // Calls the function directly, because senden would count the missing reply as a failure.
    EXPECT_EQ(anfrage_bearbeiten(zugang, verbinden("a:1")), std::nullopt);
    // The exception came in the middle of a change, so the state is marked and even a plain Status
    // request gets no reply from then on.
    EXPECT_TRUE(zugang->unbrauchbar);
    EXPECT_EQ(anfrage_bearbeiten(zugang, Anfrage{Anfrage::Status{}}), std::nullopt);
    // The lock itself is free again.
    EXPECT_TRUE(zugang->mutex.try_lock());
    // try_lock has taken the mutex, and it must be released before the fixture destroys it.
    zugang->mutex.unlock();
}
