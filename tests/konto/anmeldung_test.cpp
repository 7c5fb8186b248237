// The sign-in's listener on its fixed loopback port, driven by a scripted browser.
#include "konto/anmeldung.hpp"
#include "konto/anmeldung_werte.hpp"
#include "plattform/netz.hpp"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Everything that comes until the server closes (or `grenze_ms` pass without a byte).
std::string bis_zum_ende(plattform::SocketNummer s, int grenze_ms = 10000) {
    (void)plattform::empfangsgrenze_setzen(s, grenze_ms);
    std::string antwort;
    char puffer[4096];
    while (true) {
        auto n = plattform::empfangen(s, puffer, sizeof puffer);
        if (!n) return antwort + "<keine Antwort in der Frist>";
        if (*n == 0) return antwort;
        antwort.append(puffer, *n);
    }
}

// One HTTP exchange as a browser makes it: sends the bytes, reads until the server closes.
std::string abrufen(const std::string& anfrage, int grenze_ms = 10000) {
    auto s = plattform::tcp_verbinden("127.0.0.1", ANMELDE_PORT, 2000);
    if (!s) return "keine Verbindung";
    if (!anfrage.empty()) (void)plattform::alles_senden(s->get(), anfrage);
    return bis_zum_ende(s->get(), grenze_ms);
}

std::string rueckruf_anfrage(const std::string& query) {
    return "GET /callback?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// The values the job put into the authorisation URL.
struct Aufruf {
    std::string state, challenge;
};
Aufruf aus_url(const std::string& url) {
    std::string query = url.substr(url.find('?') + 1);
    return {*query_wert(query, "state"), *query_wert(query, "code_challenge")};
}

// A sign-in whose browser runs `browser` on its own thread with the URL's values.
struct Lauf {
    AnmeldeUmgebung u;
    std::thread browser_faden;
    std::vector<std::string> antworten;
    std::mutex sperre;
    std::optional<std::pair<std::string, std::string>> eingeloest; // code, verifier
    std::string challenge;

    explicit Lauf(std::function<void(Lauf&, const Aufruf&)> browser) {
        u.einstellungen = Einstellungen::vom_build();
        u.wartegrenze = 3s;
        u.pause = 10ms;
        u.zeilenfrist = 300ms;
        u.url_oeffnen = [this, browser](const std::string& url) -> Ergebnis<void> {
            Aufruf a = aus_url(url);
            challenge = a.challenge;
            browser_faden = std::thread([this, browser, a] { browser(*this, a); });
            return {};
        };
        u.code_einloesen = [this](const std::string& code,
                                  const std::string& verifier) -> Ergebnis<json::Wert> {
            std::lock_guard l(sperre);
            eingeloest = {code, verifier};
            return *json::parsen(
                R"({"refresh_token":"R1","access_token":"a.eyJuYW1lIjoiRXJpa2EifQ.s"})");
        };
    }
    ~Lauf() {
        if (browser_faden.joinable()) browser_faden.join();
    }
    void merken(std::string antwort) {
        std::lock_guard l(sperre);
        antworten.push_back(std::move(antwort));
    }
};

TEST(Anmeldung, FremdeAnfragenBekommen404UndDasWartenGehtWeiter) {
    Lauf lauf([](Lauf& l, const Aufruf& a) {
        l.merken(abrufen("GET /favicon.ico HTTP/1.1\r\n\r\n"));
        l.merken(abrufen("GET /callback HTTP/1.1\r\n\r\n"));
        l.merken(abrufen("")); // silent: closed after the receive limit, no reply
        // A right callback that does not end within 8192 bytes is not taken.
        std::string lang = "GET /callback?code=c&state=" + a.state + "&x=";
        l.merken(abrufen(lang + std::string(8192 - lang.size(), 'x')));
        l.merken(abrufen(rueckruf_anfrage("code=&state=" + a.state)));
    });
    auto r = anmeldung_durchfuehren(lauf.u);
    ASSERT_TRUE(r.ok()) << r.fehler();
    EXPECT_EQ(r->refresh_token, "R1");
    EXPECT_EQ(r->name, "Erika");
    lauf.browser_faden.join();
    ASSERT_EQ(lauf.antworten.size(), 5u);
    EXPECT_EQ(lauf.antworten[0], ANTWORT_404);
    EXPECT_EQ(lauf.antworten[1], ANTWORT_404);
    EXPECT_EQ(lauf.antworten[2], "");
    EXPECT_EQ(lauf.antworten[3], ANTWORT_404);
    EXPECT_EQ(lauf.antworten[4], antwort_seite(true));
    // An empty code still counts, and the verifier belongs to the challenge sent.
    ASSERT_TRUE(lauf.eingeloest);
    EXPECT_EQ(lauf.eingeloest->first, "");
    EXPECT_EQ(code_challenge(lauf.eingeloest->second), lauf.challenge);
}

// Connects and sends `text` one byte a second until the server closes; what came back and how
// long that took.
std::pair<std::string, std::chrono::steady_clock::duration> troepfeln(const std::string& text) {
    auto s = plattform::tcp_verbinden("127.0.0.1", ANMELDE_PORT, 2000);
    if (!s) return {"keine Verbindung", {}};
    auto start = std::chrono::steady_clock::now();
    std::atomic<bool> zu{false};
    std::thread sender([&] {
        for (char c : text) {
            if (zu || !plattform::alles_senden(s->get(), std::string(1, c))) return;
            for (int i = 0; i < 20 && !zu; ++i)
                std::this_thread::sleep_for(50ms);
        }
    });
    std::string antwort = bis_zum_ende(s->get(), 60000);
    auto dauer = std::chrono::steady_clock::now() - start;
    zu = true;
    sender.join();
    return {antwort, dauer};
}

// The limit is on the whole request line, from its connection's acceptance: a peer that sends
// a byte a second is closed after it, and the wait goes on.
TEST(Anmeldung, TroepfelnderPartnerWirdNachDerZeilenfristGeschlossen) {
    std::pair<std::string, std::chrono::steady_clock::duration> tropfen;
    Lauf lauf([&](Lauf& l, const Aufruf& a) {
        tropfen = troepfeln(rueckruf_anfrage("code=c&state=" + a.state));
        l.merken(abrufen(rueckruf_anfrage("code=c&state=" + a.state)));
    });
    lauf.u.zeilenfrist = 5s;
    lauf.u.wartegrenze = 60s;
    auto r = anmeldung_durchfuehren(lauf.u);
    ASSERT_TRUE(r.ok()) << r.fehler();
    lauf.browser_faden.join();
    EXPECT_EQ(tropfen.first, "");
    EXPECT_LT(tropfen.second, 12s); // dripped to the end, its line would take over a minute
    EXPECT_EQ(lauf.antworten.at(0), antwort_seite(true));
}

// Silent and dripping connections, accepted first, are read beside the browser's: its callback
// is answered long before any of their deadlines, and they are closed without a reply.
TEST(Anmeldung, RueckrufKommtDurchWaehrendAndereVerbindungenHaengen) {
    std::vector<plattform::Socket> still;
    std::vector<std::string> still_antworten;
    Lauf lauf([&](Lauf& l, const Aufruf& a) {
        for (int i = 0; i < 15; ++i)
            still.push_back(plattform::tcp_verbinden("127.0.0.1", ANMELDE_PORT, 2000).wert());
        auto tropfer = plattform::tcp_verbinden("127.0.0.1", ANMELDE_PORT, 2000);
        (void)plattform::alles_senden(tropfer->get(), "GET /cal");
        still.push_back(std::move(*tropfer));
        std::this_thread::sleep_for(200ms); // all of them accepted before the browser comes
        // Less than one silent connection's deadline: only side-by-side reading makes it.
        l.merken(abrufen(rueckruf_anfrage("code=c&state=" + a.state), 3000));
        for (auto& s : still)
            still_antworten.push_back(bis_zum_ende(s.get()));
    });
    lauf.u.zeilenfrist = 5s;
    lauf.u.wartegrenze = 60s;
    auto r = anmeldung_durchfuehren(lauf.u);
    ASSERT_TRUE(r.ok()) << r.fehler();
    lauf.browser_faden.join();
    EXPECT_EQ(lauf.antworten.at(0), antwort_seite(true));
    EXPECT_EQ(still_antworten, std::vector<std::string>(16, ""));
}

// The wait limit ends the sign-in also while a connection is being read.
TEST(Anmeldung, WartegrenzeBeendetAuchEineLesendeVerbindung) {
    std::string still_antwort;
    Lauf lauf([&](Lauf&, const Aufruf&) {
        auto s = plattform::tcp_verbinden("127.0.0.1", ANMELDE_PORT, 2000);
        (void)plattform::alles_senden(s->get(), "GET /callback?");
        still_antwort = bis_zum_ende(s->get());
    });
    lauf.u.zeilenfrist = 5s;
    lauf.u.wartegrenze = 1s;
    auto start = std::chrono::steady_clock::now();
    auto r = anmeldung_durchfuehren(lauf.u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s); // well before the line's deadline
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.fehler(), "Anmeldung abgelaufen");
    lauf.browser_faden.join();
    EXPECT_EQ(still_antwort, "");
}

TEST(Anmeldung, FalscherStateBekommtDieFehlerseite) {
    Lauf lauf([](Lauf& l, const Aufruf& a) {
        std::string falsch = a.state;
        falsch[5] = falsch[5] == 'A' ? 'B' : 'A';
        l.merken(abrufen(rueckruf_anfrage("code=c&state=" + falsch)));
    });
    auto r = anmeldung_durchfuehren(lauf.u);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.fehler(), "Anmeldung abgebrochen");
    lauf.browser_faden.join();
    ASSERT_EQ(lauf.antworten.size(), 1u);
    EXPECT_EQ(lauf.antworten[0], antwort_seite(false));
    EXPECT_FALSE(lauf.eingeloest);
}

TEST(Anmeldung, RueckrufOhneCodeOderMitKodiertemSchluessel) {
    for (std::string query : {"state=S", "%73tate=S&code=c"}) {
        Lauf lauf([query](Lauf& l, const Aufruf& a) {
            std::string q = query;
            q.replace(q.find('S'), 1, a.state);
            l.merken(abrufen(rueckruf_anfrage(q)));
        });
        auto r = anmeldung_durchfuehren(lauf.u);
        EXPECT_EQ(r.ok() ? "" : r.fehler(), "Anmeldung abgebrochen") << query;
    }
}

TEST(Anmeldung, ProzentkodierterStatePasst) {
    Lauf lauf([](Lauf& l, const Aufruf& a) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02x", static_cast<unsigned char>(a.state[0]));
        l.merken(
            abrufen(rueckruf_anfrage(std::string("state=") + hex + a.state.substr(1) + "&code=c")));
    });
    auto r = anmeldung_durchfuehren(lauf.u);
    ASSERT_TRUE(r.ok()) << r.fehler();
    EXPECT_EQ(lauf.eingeloest->first, "c");
}

TEST(Anmeldung, OhneRueckrufLaeuftDieWartezeitAb) {
    Lauf lauf([](Lauf&, const Aufruf&) {});
    lauf.u.wartegrenze = 300ms;
    auto anfang = std::chrono::steady_clock::now();
    auto r = anmeldung_durchfuehren(lauf.u);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.fehler(), "Anmeldung abgelaufen");
    EXPECT_GE(std::chrono::steady_clock::now() - anfang, 300ms);
}

TEST(Anmeldung, BelegterPortUndBrowserFehler) {
    {
        auto fremd = plattform::tcp_lauschen("127.0.0.1", ANMELDE_PORT, 4);
        ASSERT_TRUE(fremd.ok());
        bool geoeffnet = false;
        AnmeldeUmgebung u;
        u.url_oeffnen = [&](const std::string&) -> Ergebnis<void> {
            geoeffnet = true;
            return {};
        };
        auto r = anmeldung_durchfuehren(u);
        EXPECT_EQ(r.ok() ? "" : r.fehler(), "Anmeldung läuft schon (Port belegt)");
        EXPECT_FALSE(geoeffnet);
    }
    AnmeldeUmgebung u;
    u.url_oeffnen = [](const std::string&) -> Ergebnis<void> { return fehler("nein"); };
    auto r = anmeldung_durchfuehren(u);
    EXPECT_EQ(r.ok() ? "" : r.fehler(), "Browser konnte nicht geöffnet werden");
}

TEST(Anmeldung, ZweiteAnmeldungScheitertSofort) {
    Lauf lauf([&](Lauf& l, const Aufruf& a) {
        AnmeldeUmgebung u;
        u.url_oeffnen = [](const std::string&) -> Ergebnis<void> { return {}; };
        auto r = anmeldung_durchfuehren(u);
        l.merken(r.ok() ? "" : r.fehler());
        l.merken(abrufen(rueckruf_anfrage("code=c&state=" + a.state)));
    });
    auto r = anmeldung_durchfuehren(lauf.u);
    ASSERT_TRUE(r.ok()) << r.fehler();
    lauf.browser_faden.join();
    EXPECT_EQ(lauf.antworten[0], "Anmeldung läuft schon (Port belegt)");
}

// The job hands back its listener still bound, so that it is closed only after the job's Fertig:
// until then a second sign-in fails at once.
TEST(Anmeldung, JobGibtSeinenLauscherGebundenZurueck) {
    auto [sender, empfaenger] = kanal();
    AnmeldeUmgebung u;
    u.url_oeffnen = [](const std::string&) -> Ergebnis<void> { return fehler("nein"); };
    plattform::Socket lauscher = anmelden(sender, u);
    auto n = empfaenger.empfangen();
    ASSERT_TRUE(n && std::holds_alternative<Nachricht::Fehler>(n->inhalt));
    EXPECT_EQ(std::get<Nachricht::Fehler>(n->inhalt).text, "Browser konnte nicht geöffnet werden");
    EXPECT_FALSE(empfaenger.empfangen());
    EXPECT_TRUE(lauscher);
    EXPECT_FALSE(plattform::tcp_lauschen("127.0.0.1", ANMELDE_PORT, 4));
    lauscher.zuruecksetzen();
    EXPECT_TRUE(plattform::tcp_lauschen("127.0.0.1", ANMELDE_PORT, 4));
}

TEST(Anmeldung, TokenAntwortWirdGeprueft) {
    struct Fall {
        Ergebnis<json::Wert> antwort;
        std::string erwartet; // refresh token, or the error
        std::optional<std::string> name;
    };
    std::vector<Fall> faelle;
    faelle.push_back({*json::parsen(R"({"access_token":"a.b.c"})"), "Anmeldung abgelehnt", {}});
    faelle.push_back({*json::parsen(R"({"refresh_token":5})"), "Anmeldung abgelehnt", {}});
    faelle.push_back({*json::parsen(R"(["refresh_token"])"), "Anmeldung abgelehnt", {}});
    faelle.push_back({fehler("VeltoID nicht erreichbar"), "VeltoID nicht erreichbar", {}});
    faelle.push_back({*json::parsen(R"({"refresh_token":"","access_token":"ohnepunkt"})"), "", {}});
    for (auto& f : faelle) {
        Lauf lauf([](Lauf& l, const Aufruf& a) {
            l.merken(abrufen(rueckruf_anfrage("code=c&state=" + a.state)));
        });
        lauf.u.code_einloesen = [&](const std::string&, const std::string&) { return f.antwort; };
        auto r = anmeldung_durchfuehren(lauf.u);
        lauf.browser_faden.join();
        EXPECT_EQ(r.ok() ? r->refresh_token : r.fehler(), f.erwartet);
        if (r.ok()) {
            EXPECT_EQ(r->name, f.name);
        }
        // The browser has already seen the success page whatever the exchange gave.
        EXPECT_EQ(lauf.antworten.at(0), antwort_seite(true));
    }
}

} // namespace
