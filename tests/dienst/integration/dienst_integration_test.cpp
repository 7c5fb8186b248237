// The real service binary, started with --dienst in the foreground, against the AmneziaWG
// simulator, driven over 127.0.0.1:47391.
#include "attrappen/dienstprozess.hpp"
#include "attrappen/simwelt.hpp"
#include "datensaetze/beispiele.hpp"
#include "ipc/verbindung.hpp"
#include "tunnel_windows/amneziawg.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The service's copy lives in app/, with the working simulator in app/amneziawg; the copies
// under ProgramFiles fail, so a working bring-up shows the sub-folder was chosen.
struct Welt : Simwelt {
    fs::path app() const { return wurzel() / "app"; }

    Welt() {
        fs::create_directories(app() / "amneziawg");
        fs::copy_file(bau() / "veltovpn", app() / "veltovpn");
        for (const char* p : {"amneziawg.exe", "awg.exe"}) {
            fs::create_symlink(attrappen() / p, app() / "amneziawg" / p);
            fs::remove(programme() / "AmneziaWG" / p);
            datei_setzen(programme() / "AmneziaWG" / p, "#!/bin/sh\necho falsch >&2\nexit 1\n");
            fs::permissions(programme() / "AmneziaWG" / p, fs::perms::owner_all);
        }
    }
};

Status status() {
    auto s = anfrage_senden(Anfrage{Anfrage::Status{}});
    EXPECT_TRUE(s.ok()) << s.fehler();
    return s.ok() ? *s : Status{};
}

// Polls until `bedingung` holds, at most `frist` (the monitor ticks every 2 seconds).
template <class F>
bool bis(F bedingung, std::chrono::milliseconds frist = 12s) {
    auto ende = std::chrono::steady_clock::now() + frist;
    while (std::chrono::steady_clock::now() < ende) {
        if (bedingung()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// What the service sends until it closes, or until the receive limit ends the wait.
std::string bis_zum_schluss(plattform::SocketNummer s) {
    std::string antwort;
    char puffer[4096];
    while (true) {
        auto n = plattform::empfangen(s, puffer, sizeof puffer);
        if (!n || *n == 0) return antwort;
        antwort.append(puffer, *n);
    }
}

// Sends raw bytes and returns what comes back until the service closes.
std::string roh(const std::string& daten, bool halb_schliessen = false, bool abbrechen = false) {
    auto c = plattform::tcp_verbinden("127.0.0.1", 47391, 2000);
    if (!c) return "KEINE VERBINDUNG";
    (void)plattform::empfangsgrenze_setzen(c->get(), 20000);
    (void)plattform::alles_senden(c->get(), daten);
    if (abbrechen) return "";
    if (halb_schliessen) ::shutdown(static_cast<int>(c->get()), SHUT_WR);
    return bis_zum_schluss(c->get());
}

// Connects, then sends `daten` one byte a second until the service closes; returns what came
// back and how long the connection stayed open.
std::pair<std::string, std::chrono::steady_clock::duration> troepfeln(const std::string& daten) {
    auto c = plattform::tcp_verbinden("127.0.0.1", 47391, 2000);
    if (!c) return {"KEINE VERBINDUNG", {}};
    auto start = std::chrono::steady_clock::now();
    std::atomic<bool> zu{false};
    std::thread sender([&] {
        for (char b : daten) {
            if (zu || !plattform::alles_senden(c->get(), std::string(1, b))) return;
            for (int i = 0; i < 20 && !zu; ++i)
                std::this_thread::sleep_for(50ms);
        }
    });
    (void)plattform::empfangsgrenze_setzen(c->get(), 60000);
    std::string antwort = bis_zum_schluss(c->get());
    auto dauer = std::chrono::steady_clock::now() - start;
    zu = true;
    sender.join();
    return {antwort, dauer};
}

const std::string GETRENNT =
    "{\"zustand\":\"getrennt\",\"fehler\":null,\"handshake_vor_s\":null,"
    "\"empfangen\":0,\"gesendet\":0,\"endpoint\":null,\"version\":\"0.2.5\","
    "\"messung\":[]}\n";

} // namespace

TEST(DienstIntegration, ProtokollAufraeumenUndFehlerhafteVerbindungen) {
    Welt welt;
    // A tunnel and a configuration file left over from an earlier run.
    datei_setzen(welt.sim() / "installiert", "VeltoVPN");
    fs::create_directories(welt.config_datei().parent_path());
    datei_setzen(welt.config_datei(), "alt");

    Dienstprozess dienst(welt.app() / "veltovpn");
    ASSERT_TRUE(dienst.bereit());
    EXPECT_FALSE(welt.installiert());
    EXPECT_FALSE(fs::exists(welt.config_datei()));
    EXPECT_EQ(welt.aufrufe().front(), UNINSTALL);
    EXPECT_EQ(roh("VELTOVPN/1\n{\"befehl\":\"status\"}\n"), GETRENNT);

    // Real pings to loopback with build/ping.exe, meanwhile the flood below.
    auto messung = std::async(std::launch::async, [] {
        return anfrage_senden(Anfrage{Anfrage::Messen{{"127.0.0.1", "::1", "kein ziel"}}});
    });

    const std::vector<std::pair<std::string, bool>> kaputt = {
        {"{\"befehl\":\"status\"}\n", false},
        {"VELTOVPN/2\n{\"befehl\":\"status\"}\n", false},
        {"VELTOVPN/1\n" + std::string(20000, ' ') + "\n", false},
        {"VELTOVPN/1\n{\"befehl\":\"status\",\"x\":\"\xff\"}\n", false},
        {"VELTOVPN/1\n{\"befehl\":\"status\"}}\n", false},
        {"VELTOVPN/1\n", true},
        {"VELTO", true},
        {"\xff\xfe\n", false},
    };
    std::atomic<int> mit_antwort{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 50; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                auto& [daten, halb] = kaputt[(t + i) % kaputt.size()];
                bool abbrechen = (t * 20 + i) % 7 == 0; // some vanish before the service reads
                if (!roh(daten, halb, abbrechen).empty()) ++mit_antwort;
            }
        });
    }
    // A peer that drips its request never lets a receive wait 5 seconds, yet its line's deadline
    // ends it all the same.
    auto tropfen = std::async(std::launch::async,
                              [] { return troepfeln("VELTOVPN/1\n{\"befehl\":\"status\"}\n"); });
    // Silent peers hold their threads until the 5-second limit.
    std::vector<plattform::Socket> still;
    for (int i = 0; i < 5; ++i)
        still.push_back(plattform::tcp_verbinden("127.0.0.1", 47391, 2000).wert());
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(mit_antwort, 0);
    EXPECT_EQ(roh("VELTOVPN/1\n{\"befehl\":\"status\"}\n"), GETRENNT);

    auto start = std::chrono::steady_clock::now();
    for (auto& s : still) {
        char c;
        auto n = plattform::empfangen(s.get(), &c, 1);
        EXPECT_TRUE(!n || *n == 0);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
    auto [tropfantwort, tropfdauer] = tropfen.get();
    EXPECT_EQ(tropfantwort, "");
    EXPECT_LT(tropfdauer, 12s); // dripped to the end it would take over 30 seconds

    auto m = messung.get();
    ASSERT_TRUE(m.ok()) << m.fehler();
    ASSERT_EQ(m->messung.size(), 3u);
    ASSERT_TRUE(m->messung[0]);
    EXPECT_EQ(m->messung[0]->verlust, 0u);
    ASSERT_TRUE(m->messung[1]);
    EXPECT_EQ(m->messung[1]->verlust, 0u);
    EXPECT_EQ(m->messung[2], std::nullopt);

    // A second instance finds the port taken and ends at once, with an error.
    Dienstprozess zweiter(welt.app() / "veltovpn", true);
    EXPECT_EQ(zweiter.ende(10s), 1);
    EXPECT_EQ(roh("VELTOVPN/1\n[\"status\"]\n"), GETRENNT);

    EXPECT_EQ(dienst.beenden(), 0);
}

TEST(DienstIntegration, TunnelAufbauenUeberwachenWiederholenTrennen) {
    Welt welt;
    Dienstprozess dienst(welt.app() / "veltovpn");
    ASSERT_TRUE(dienst.bereit());

    auto c = beispiel_config();
    auto s = anfrage_senden(Anfrage{Anfrage::Verbinden{c}});
    ASSERT_TRUE(s.ok()) << s.fehler();
    EXPECT_EQ(s->zustand, Zustand::Verbinde);
    EXPECT_EQ(s->fehler, std::nullopt);
    EXPECT_EQ(s->endpoint, c.endpoint);
    EXPECT_EQ(s->empfangen, 1000u);
    EXPECT_EQ(s->gesendet, 2000u);
    EXPECT_EQ(datei_text(welt.sim() / "tunnel.conf"), config_text(c));
    EXPECT_EQ(datei_text(welt.sim() / "tunnel.modus"), "384 448\n");
    EXPECT_FALSE(fs::exists(welt.config_datei()));

    ASSERT_TRUE(bis([] { return status().zustand == Zustand::Verbunden; }));
    s = anfrage_senden(Anfrage{Anfrage::Status{}});
    ASSERT_TRUE(s->handshake_vor_s);
    EXPECT_LE(*s->handshake_vor_s, 10u);

    // A stale handshake: back to "verbinde", the tunnel stays.
    welt.schalter("handshake", "180");
    ASSERT_TRUE(bis([] { return status().zustand == Zustand::Verbinde; }));
    welt.schalter("handshake", std::nullopt);
    ASSERT_TRUE(bis([] { return status().zustand == Zustand::Verbunden; }));
    EXPECT_EQ(welt.anzahl(INSTALL), 1u);

    // The tunnel drops while the bring-up fails: "gesperrt" with the client's text, then the
    // next attempt of the schedule brings it back.
    welt.schalter("amneziawg.fehler", "Dienst gesperrt\r\n");
    fs::remove(welt.sim() / "installiert");
    ASSERT_TRUE(
        bis([] { return status().fehler == std::optional<std::string>("Dienst gesperrt"); }));
    EXPECT_EQ(status().zustand, Zustand::Gesperrt);
    welt.schalter("amneziawg.fehler", std::nullopt);
    ASSERT_TRUE(bis([] { return status().zustand == Zustand::Verbunden; }));
    EXPECT_EQ(status().fehler, std::nullopt);
    EXPECT_TRUE(welt.installiert());

    s = anfrage_senden(Anfrage{Anfrage::Trennen{}});
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(json::kompakt(*s) + "\n", GETRENNT);
    EXPECT_FALSE(welt.installiert());

    // Stop during a bring-up: the stop waits for it, then removes the tunnel.
    auto verbinden = std::async(std::launch::async,
                                [&] { return anfrage_senden(Anfrage{Anfrage::Verbinden{c}}); });
    ASSERT_TRUE(bis([&] { return welt.installiert(); }, 5s));
    EXPECT_EQ(dienst.beenden(), 0);
    EXPECT_FALSE(welt.installiert());
    EXPECT_EQ(welt.aufrufe().back(), UNINSTALL);
    verbinden.wait();
}

TEST(DienstIntegration, OhneAmneziawgGesperrt) {
    Welt welt;
    fs::remove_all(welt.app() / "amneziawg");
    welt.env.setzen("ProgramFiles", std::nullopt);
    Dienstprozess dienst(welt.app() / "veltovpn");
    ASSERT_TRUE(dienst.bereit());
    auto s = anfrage_senden(Anfrage{Anfrage::Verbinden{beispiel_config()}});
    ASSERT_TRUE(s.ok()) << s.fehler();
    EXPECT_EQ(s->zustand, Zustand::Gesperrt);
    EXPECT_EQ(s->fehler, "AmneziaWG fehlt – bitte VeltoVPN neu installieren");
    EXPECT_EQ(s->endpoint, beispiel_config().endpoint);
    EXPECT_EQ(s->version, "0.2.5");
    EXPECT_EQ(dienst.beenden(), 0);
}
