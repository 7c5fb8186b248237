// The jobs against the real service (veltovpn --dienst in the foreground) with the AmneziaWG
// simulator, and the local world for the sign-in and management services; each runs as its
// starter runs it (mit_fertig).
#include "attrappen/dienstprozess.hpp"
#include "attrappen/simwelt.hpp"
#include "jobs/latenzen.hpp"
#include "jobs/status_abfrage.hpp"
#include "jobs/trennen.hpp"
#include "kanal/fertig_meldung.hpp"
#include "konto/geraete_jobkoerper.hpp"
#include "konto/jobwelt.hpp"
#include "konto/vpn_verbinden.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Namen = std::vector<std::string>;

bool dienst_antwortet() {
    return anfrage_senden(Anfrage{Anfrage::Status{}}).ok();
}

// Every test starts its own service; one already on the port would answer in its place.
class EchterDienst : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dienst_antwortet())
            << "127.0.0.1:47391 ist schon von einem anderen Prozess belegt";
    }
};

// The real service in the foreground, ready on the fixed port before the test goes on.
struct LaufenderDienst : Dienstprozess {
    LaufenderDienst() : Dienstprozess(Simwelt::bau() / "veltovpn") { EXPECT_TRUE(bereit()); }
};

template <class F>
bool bis(F bedingung, std::chrono::milliseconds frist = 12s) {
    for (auto ende = std::chrono::steady_clock::now() + frist;
         std::chrono::steady_clock::now() < ende; std::this_thread::sleep_for(50ms))
        if (bedingung()) return true;
    return false;
}

// Servers with real keys, since the service writes them into the tunnel's configuration.
struct Aufbau {
    Simwelt sim;
    jobtest::Jobwelt w;
    Aufbau() {
        w.e.dienst_port = Einstellungen::vom_build().dienst_port;
        w.server[0].pubkey = "xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=";
        w.server[1].pubkey = "TrMvSoP4jYQlY6RIzBgbssQqY3vxI2Pi+y71lOWWXX0=";
        std::lock_guard l(w.welt.sperre());
        w.welt.server = w.server;
    }
    Daten angemeldet() const {
        Daten d;
        d.refresh_token = w.refresh_token;
        d.server_id = "ams";
        return d;
    }
};

std::optional<Daten> daten_aus(const std::vector<Nachricht>& n) {
    for (const auto& m : n)
        if (auto* d = std::get_if<Nachricht::Daten>(&m.inhalt)) return d->daten;
    return std::nullopt;
}

TEST_F(EchterDienst, OnlineVerbindenBisGeschuetzt) {
    Aufbau a;
    LaufenderDienst dienst;
    const Sender& sender = a.w.protokoll.sender;
    mit_fertig(sender, [&] { verbindung_herstellen(a.angemeldet(), sender, a.w.e); });
    auto namen = a.w.protokoll.namen();
    // The stand-in service of the world sees nothing: the real one answered.
    EXPECT_EQ(namen, (Namen{"Daten", "Fertig"}));
    auto d = daten_aus(a.w.protokoll.nachrichten());
    ASSERT_TRUE(d && d->geraet);
    std::string conf = datei_text(a.sim.sim() / "tunnel.conf");
    EXPECT_NE(conf.find("PrivateKey = " + d->geraet->private_key), std::string::npos) << conf;
    EXPECT_NE(conf.find("PublicKey = " + a.w.server[1].pubkey), std::string::npos) << conf;
    EXPECT_TRUE(a.sim.installiert());

    auto spiegel = status_spiegel_erstellen();
    EXPECT_TRUE(bis([&] {
        status_einmal_abfragen(spiegel, nullptr, a.w.e);
        auto s = status_spiegel_lesen(spiegel);
        return s && s->zustand == Zustand::Verbunden;
    }));

    // Removing this device takes the tunnel down before the window forgets the device.
    Daten mit_geraet = *d;
    mit_fertig(sender, [&] {
        geraet_loeschen(mit_geraet, a.w.refresh_token, d->geraet->id, true, sender, a.w.e);
    });
    EXPECT_FALSE(a.sim.installiert());
    auto alle = a.w.protokoll.namen();
    EXPECT_EQ(Namen(alle.begin() + 2, alle.end()), (Namen{"Daten", "Geraete", "Fertig"}));
}

TEST_F(EchterDienst, OfflineUndTrennen) {
    Aufbau a;
    LaufenderDienst dienst;
    Daten d = a.angemeldet();
    d.geraet = Geraet{"g-9",
                      "Laptop",
                      "yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=",
                      "HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=",
                      "10.64.0.9",
                      ""};
    d.server = a.w.server;
    Einstellungen e = a.w.e;
    e.id_basis = a.w.welt.abbruch_einstellungen().id_basis;
    const Sender& sender = a.w.protokoll.sender;
    mit_fertig(sender, [&] { verbindung_herstellen(d, sender, e); });
    EXPECT_EQ(a.w.protokoll.namen(), (Namen{"Fertig"}));
    EXPECT_NE(datei_text(a.sim.sim() / "tunnel.conf").find("PrivateKey = " + d.geraet->private_key),
              std::string::npos);

    mit_fertig(sender, [&] { trennen_anfordern(sender, a.w.e); });
    EXPECT_EQ(a.w.protokoll.namen(), (Namen{"Fertig", "Fertig"}));
    EXPECT_FALSE(a.sim.installiert());
}

TEST_F(EchterDienst, StatusabfrageMitGestopptemUndNeuGestartetemDienst) {
    Simwelt sim;
    auto spiegel = status_spiegel_erstellen();
    const Einstellungen& e = Einstellungen::vom_build();
    status_einmal_abfragen(spiegel, nullptr, e);
    EXPECT_FALSE(status_spiegel_lesen(spiegel));
    {
        LaufenderDienst dienst;
        status_einmal_abfragen(spiegel, nullptr, e);
        ASSERT_TRUE(status_spiegel_lesen(spiegel));
        EXPECT_EQ(status_spiegel_lesen(spiegel)->zustand, Zustand::Getrennt);
    }
    status_einmal_abfragen(spiegel, nullptr, e);
    EXPECT_FALSE(status_spiegel_lesen(spiegel));
    LaufenderDienst wieder;
    status_einmal_abfragen(spiegel, nullptr, e);
    EXPECT_TRUE(status_spiegel_lesen(spiegel));
}

// Real pings through build/ping.exe: the answer maps onto the servers in order, and a request
// beyond what the service measures at once gets a shorter answer, which is dropped.
TEST_F(EchterDienst, LatenzenMessen) {
    Simwelt sim;
    LaufenderDienst dienst;
    auto [sender, empfaenger] = kanal();
    latenzen_messen(sender, {{"lokal", "127.0.0.1"}, {"weg", "kein ziel"}}, nullptr,
                    Einstellungen::vom_build());
    auto n = empfaenger.empfangen();
    ASSERT_TRUE(n);
    const auto& werte = std::get<Nachricht::Latenzen>(n->inhalt).werte;
    ASSERT_EQ(werte.size(), 2u);
    EXPECT_TRUE(werte.at("lokal"));
    EXPECT_FALSE(werte.at("weg"));

    Messziele viele;
    for (int i = 0; i < 33; ++i)
        viele.push_back({"s" + std::to_string(i), "kein ziel"});
    latenzen_messen(sender, viele, nullptr, Einstellungen::vom_build());
    EXPECT_FALSE(empfaenger.empfangen());
}

} // namespace
