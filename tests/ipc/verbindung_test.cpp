// Both ends of the local connection over real loopback sockets on a free port.
#include "attrappen/fremder_lauscher.hpp"
#include "datensaetze/beispiele.hpp"
#include "ipc/gegenstelle.hpp"
#include "ipc/verbindung.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>

namespace {

using plattform::Socket;

const std::string STATUS_ZEILE = "{\"befehl\":\"status\"}\n";

struct Lauscher {
    Socket s;
    std::uint16_t port = 0;
    Lauscher() {
        auto l = plattform::tcp_lauschen("127.0.0.1", 0, 16);
        EXPECT_TRUE(l.ok());
        s = std::move(*l);
        port = *plattform::lokaler_port(s.get());
    }
    Einstellungen einstellungen() const {
        Einstellungen e = Einstellungen::vom_build();
        e.dienst_port = port;
        return e;
    }
};

// The service side: serves one connection at a time with verbindung_bedienen.
struct Dienst {
    Lauscher lauscher;
    std::atomic<int> bearbeitet{0};
    std::optional<Anfrage> letzte;
    int zeilenfrist_ms;

    explicit Dienst(int frist_ms = 5000) : zeilenfrist_ms(frist_ms) {}

    // Accepts one connection and serves it on its own thread.
    std::thread bedienen_einmal() {
        return std::thread([this] {
            auto v = plattform::tcp_annehmen(lauscher.s.get());
            ASSERT_TRUE(v.ok());
            verbindung_bedienen(
                std::move(*v),
                [this](Anfrage a) -> std::optional<Status> {
                    ++bearbeitet;
                    letzte = std::move(a);
                    Status s;
                    s.version = "0.2.5";
                    return s;
                },
                zeilenfrist_ms);
        });
    }

    // Sends `daten` (then optionally ends the sending side) and returns everything that comes
    // back until the service closes.
    std::string austausch(const std::string& daten, bool halb_schliessen = false) {
        auto t = bedienen_einmal();
        auto c = plattform::tcp_verbinden("127.0.0.1", lauscher.port, 2000);
        EXPECT_TRUE(c.ok());
        (void)plattform::empfangsgrenze_setzen(c->get(), 10000);
        (void)plattform::alles_senden(c->get(), daten);
        if (halb_schliessen) ::shutdown(static_cast<int>(c->get()), SHUT_WR);
        std::string antwort;
        char puffer[4096];
        while (true) {
            auto n = plattform::empfangen(c->get(), puffer, sizeof puffer);
            if (!n || *n == 0) break; // end of stream or reset: both mean closed
            antwort.append(puffer, *n);
        }
        t.join();
        return antwort;
    }
};

const std::string ANTWORT =
    "{\"zustand\":\"getrennt\",\"fehler\":null,\"handshake_vor_s\":null,"
    "\"empfangen\":0,\"gesendet\":0,\"endpoint\":null,\"version\":\"0.2.5\","
    "\"messung\":[]}\n";

// A request line of exactly `laenge` bytes, line feed included, padded with spaces.
std::string gepolstert(size_t laenge) {
    std::string json = "{\"befehl\":\"status\"}";
    return json + std::string(laenge - json.size() - 1, ' ') + "\n";
}

} // namespace

TEST(Verbindung, MarkerUndAnfragezeilen) {
    struct Fall {
        const char* name;
        std::string daten;
        bool beantwortet;
        bool halb_schliessen = false;
    };
    const Fall faelle[] = {
        {"einfach", "VELTOVPN/1\n" + STATUS_ZEILE, true},
        {"marker_crlf", "VELTOVPN/1\r\n" + STATUS_ZEILE, true},
        {"marker_leerzeichen_tab", "VELTOVPN/1 \t \n" + STATUS_ZEILE, true},
        {"marker_unicode_leerraum", "VELTOVPN/1\xC2\xA0\xE3\x80\x80\xE2\x80\xA9\n" + STATUS_ZEILE,
         true},
        {"anfrage_crlf_und_leerraum", "VELTOVPN/1\n  {\"befehl\":\"status\"} \r\n", true},
        {"anfrage_array", "VELTOVPN/1\n[\"status\"]\n", true},
        {"anfrage_ohne_zeilenende", "VELTOVPN/1\n{\"befehl\":\"status\"}", true, true},
        {"genau_16384", "VELTOVPN/1\n" + gepolstert(16384), true},
        {"16384_ohne_zeilenende", "VELTOVPN/1\n" + gepolstert(16385).substr(0, 16384), true, true},
        {"ein_byte_zu_lang", "VELTOVPN/1\n" + gepolstert(16385), false},
        {"marker_fuehrendes_leerzeichen", " VELTOVPN/1\n" + STATUS_ZEILE, false},
        {"marker_klein", "veltovpn/1\n" + STATUS_ZEILE, false},
        {"marker_mit_text", "VELTOVPN/1 x\n" + STATUS_ZEILE, false},
        {"marker_nbsp_mitten", "VELTOVPN/1\xC2\xA0x\n" + STATUS_ZEILE, false},
        {"marker_falsch", "VELTOVPN/2\n" + STATUS_ZEILE, false},
        {"marker_ungueltiges_utf8", "VELTOVPN/1\xff\n" + STATUS_ZEILE, false},
        {"marker_zu_lang", "VELTOVPN/1" + std::string(16380, ' ') + "\n" + STATUS_ZEILE, false},
        {"kein_marker", STATUS_ZEILE, false},
        {"text_nach_json", "VELTOVPN/1\n{\"befehl\":\"status\"} x\n", false},
        {"ungueltiges_utf8_in_anfrage", "VELTOVPN/1\n{\"befehl\":\"status\",\"x\":\"\xc3\"}\n",
         false},
        {"muell", "VELTOVPN/1\n{{{\n", false},
        {"unbekannter_befehl", "VELTOVPN/1\n{\"befehl\":\"Status\"}\n", false},
        {"nur_marker_dann_ende", "VELTOVPN/1\n", false, true},
        {"leer_dann_ende", "", false, true},
    };
    Dienst dienst;
    for (const auto& f : faelle) {
        int vorher = dienst.bearbeitet;
        std::string antwort = dienst.austausch(f.daten, f.halb_schliessen);
        EXPECT_EQ(antwort, f.beantwortet ? ANTWORT : "") << f.name;
        EXPECT_EQ(dienst.bearbeitet - vorher, f.beantwortet ? 1 : 0) << f.name;
    }
}

TEST(Verbindung, ZweiteAnfrageWirdNieGelesen) {
    Dienst dienst;
    std::string zwei = "VELTOVPN/1\n{\"befehl\":\"trennen\"}\nVELTOVPN/1\n" + STATUS_ZEILE;
    EXPECT_EQ(dienst.austausch(zwei), ANTWORT);
    EXPECT_EQ(dienst.bearbeitet, 1);
    EXPECT_EQ(dienst.letzte, Anfrage{Anfrage::Trennen{}});
}

TEST(Verbindung, StillerPartnerWirdOhneAntwortGeschlossen) {
    Dienst dienst(200);
    for (const char* daten : {"", "VELTOVPN/1\n", "VELTOVPN/1\n{\"befehl\":"}) {
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(dienst.austausch(daten), "") << daten;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    EXPECT_EQ(dienst.bearbeitet, 0);
}

namespace {

using Uhr = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Tropfen {
    std::string antwort;
    Uhr::duration dauer;
};

// Sends `sofort` at once, then `langsam` in pieces with `pause` between them, until all is sent
// or the service has closed; returns what came back and how long the connection lasted.
Tropfen troepfeln(std::uint16_t port, std::string sofort, std::vector<std::string> langsam,
                  Uhr::duration pause) {
    auto c = plattform::tcp_verbinden("127.0.0.1", port, 2000);
    EXPECT_TRUE(c.ok());
    if (!c) return {};
    auto start = Uhr::now();
    std::atomic<bool> zu{false};
    std::thread sender([&] {
        (void)plattform::alles_senden(c->get(), sofort);
        for (const auto& stueck : langsam) {
            for (auto bis = Uhr::now() + pause; Uhr::now() < bis && !zu;)
                std::this_thread::sleep_for(20ms);
            if (zu || !plattform::alles_senden(c->get(), stueck)) return;
        }
    });
    (void)plattform::empfangsgrenze_setzen(c->get(), 60000);
    Tropfen t;
    char puffer[4096];
    while (true) {
        auto n = plattform::empfangen(c->get(), puffer, sizeof puffer);
        if (!n || *n == 0) break;
        t.antwort.append(puffer, *n);
    }
    t.dauer = Uhr::now() - start;
    zu = true;
    sender.join();
    return t;
}

std::vector<std::string> bytes(const std::string& text) {
    std::vector<std::string> v;
    for (char c : text)
        v.emplace_back(1, c);
    return v;
}

} // namespace

// One byte a second never lets a single receive time out; the line's deadline still ends the
// connection, for the marker line and for the request line alike.
TEST(Verbindung, TroepfelnderPartnerWirdNachDerZeilenfristGeschlossen) {
    Dienst dienst; // the service's own 5 seconds
    auto t1 = dienst.bedienen_einmal();
    auto t2 = dienst.bedienen_einmal();
    const std::string nachricht = "VELTOVPN/1\n" + STATUS_ZEILE;
    auto marker = std::async(std::launch::async, [&] {
        return troepfeln(dienst.lauscher.port, "", bytes(nachricht), 1s);
    });
    auto anfrage = std::async(std::launch::async, [&] {
        return troepfeln(dienst.lauscher.port, "VELTOVPN/1\n", bytes(STATUS_ZEILE), 1s);
    });
    for (auto* f : {&marker, &anfrage}) {
        Tropfen t = f->get();
        EXPECT_EQ(t.antwort, "");
        // Dripped to the end, the message would take over 20 seconds.
        EXPECT_LT(t.dauer, 12s);
    }
    t1.join();
    t2.join();
    EXPECT_EQ(dienst.bearbeitet, 0);
}

TEST(Verbindung, JedeZeileHatIhreEigeneFrist) {
    Dienst dienst(3000);
    auto t = dienst.bedienen_einmal();
    // Each line comes within 3 seconds of its start, both together take longer.
    auto tropfen =
        troepfeln(dienst.lauscher.port, "VELTOVPN/", {"1\n{\"befehl\":", "\"status\"}\n"}, 2s);
    t.join();
    EXPECT_EQ(tropfen.antwort, ANTWORT);
    EXPECT_EQ(dienst.bearbeitet, 1);
}

TEST(Verbindung, AnfrageSendenHinUndZurueck) {
    Dienst dienst;
    auto t = dienst.bedienen_einmal();
    Anfrage a{Anfrage::Messen{{"10.0.0.1", "::1"}}};
    auto s = anfrage_senden(a, dienst.lauscher.einstellungen());
    t.join();
    ASSERT_TRUE(s.ok()) << s.fehler();
    EXPECT_EQ(s->version, "0.2.5");
    EXPECT_EQ(dienst.letzte, a);
}

namespace {
// A scripted service: reads what the client sends, answers with `antwort` and closes.
struct Attrappe {
    Lauscher lauscher;
    std::promise<std::string> empfangen;

    std::thread antworten(std::string antwort, bool schweigen = false) {
        return std::thread([this, antwort = std::move(antwort), schweigen] {
            auto v = plattform::tcp_annehmen(lauscher.s.get());
            std::string gelesen;
            char puffer[4096];
            (void)plattform::empfangsgrenze_setzen(v->get(), 2000);
            while (std::count(gelesen.begin(), gelesen.end(), '\n') < 2) {
                auto n = plattform::empfangen(v->get(), puffer, sizeof puffer);
                if (!n || *n == 0) break;
                gelesen.append(puffer, *n);
            }
            empfangen.set_value(gelesen);
            if (schweigen) {
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                return;
            }
            (void)plattform::alles_senden(v->get(), antwort);
        });
    }
};
} // namespace

TEST(Verbindung, AnfrageSendenLiestDieAntwort) {
    struct Fall {
        const char* name;
        std::string antwort;
        std::optional<std::string> fehler; // none: a Status with this error text comes back
    };
    std::string gueltig = ANTWORT.substr(0, ANTWORT.size() - 1);
    const Fall faelle[] = {
        {"crlf", gueltig + "\r\n", std::nullopt},
        {"zwei_zeilen", gueltig + "\nmuell\n", std::nullopt},
        {"ohne_zeilenende", gueltig, std::nullopt},
        {"leerraum", " \t" + gueltig + " \t\n", std::nullopt},
        {"nichts", "", "Ungültige Antwort vom Dienst"},
        {"kein_status", "{\"zustand\":\"getrennt\"}\n", "Ungültige Antwort vom Dienst"},
        {"text_danach", gueltig + " x\n", "Ungültige Antwort vom Dienst"},
        {"zu_lang", std::string(ANTWORT_MAX + 10, ' ') + gueltig + "\n",
         "Ungültige Antwort vom Dienst"},
        {"ungueltiges_utf8", "{\"zustand\":\"\xff\"}\n", "stream did not contain valid UTF-8"},
    };
    for (const auto& f : faelle) {
        Attrappe a;
        auto t = a.antworten(f.antwort);
        auto s = anfrage_senden(Anfrage{Anfrage::Status{}}, a.lauscher.einstellungen());
        t.join();
        EXPECT_EQ(a.empfangen.get_future().get(), "VELTOVPN/1\n" + STATUS_ZEILE) << f.name;
        if (f.fehler) {
            ASSERT_FALSE(s.ok()) << f.name;
            EXPECT_EQ(s.fehler(), *f.fehler) << f.name;
        } else {
            ASSERT_TRUE(s.ok()) << f.name << ": " << s.fehler();
            EXPECT_EQ(s->zustand, Zustand::Getrennt);
        }
    }
}

TEST(Verbindung, AnfrageSendenEmpfangsgrenze) {
    Attrappe a;
    auto t = a.antworten("", true);
    auto s = anfrage_senden(Anfrage{Anfrage::Status{}}, a.lauscher.einstellungen(), {2000, 200});
    t.join();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.fehler(), "Resource temporarily unavailable (os error 11)");
}

// A listener of another user on the port: it sees the connection, never a byte of the request,
// and the caller learns that the service cannot be reached.
TEST(Verbindung, FremderLauscherBekommtKeinByte) {
    FremderLauscher fremd;
    if (!fremd.bereit()) GTEST_SKIP() << "braucht root, um als nobody zu lauschen";
    Einstellungen e = Einstellungen::vom_build();
    e.dienst_port = fremd.port();
    for (Anfrage a : {Anfrage{Anfrage::Status{}}, Anfrage{Anfrage::Trennen{}}}) {
        auto s = anfrage_senden(a, e);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.fehler(), "Dienst nicht erreichbar");
        EXPECT_EQ(fremd.naechste_verbindung(), 0L);
    }
}

// A stranger accepts the window's connection, then closes its listener, and a listener the
// window trusts takes the port before the window looks: the listener alone would pass, the
// connection's other end is still the stranger's.
TEST(Verbindung, FremderUebergibtDenPortNachDerAnnahme) {
    FremderLauscher fremd(true);
    if (!fremd.bereit()) GTEST_SKIP() << "braucht root, um als nobody zu lauschen";
    auto c = plattform::tcp_verbinden("127.0.0.1", fremd.port(), 2000);
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE(fremd.uebergabe_abwarten());
    auto vertraut = plattform::tcp_lauschen("127.0.0.1", fremd.port(), 16);
    ASSERT_TRUE(vertraut.ok()) << vertraut.fehler();

    auto r = gegenstelle_pruefen(c->get());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.fehler(), "Dienst nicht erreichbar");
    *c = plattform::Socket();
    EXPECT_EQ(fremd.naechste_verbindung(), 0L);

    // The trusted listener's own connections still pass.
    auto zum_vertrauten = plattform::tcp_verbinden("127.0.0.1", fremd.port(), 2000);
    ASSERT_TRUE(zum_vertrauten.ok());
    EXPECT_TRUE(gegenstelle_pruefen(zum_vertrauten->get()).ok());
}

// The same race run for real: windows send "verbinden" with the device's key back to back while
// the stranger accepts one connection at a time and hands the port over to a listener of ours,
// again and again. Not one byte reaches the stranger.
TEST(Verbindung, FremderUebergibtDenPortUnterLast) {
    FremderLauscher fremd(true);
    if (!fremd.bereit()) GTEST_SKIP() << "braucht root, um als nobody zu lauschen";
    Einstellungen e = Einstellungen::vom_build();
    e.dienst_port = fremd.port();
    const Anfrage verbinden{Anfrage::Verbinden{beispiel_config()}};

    std::atomic<bool> ende{false};
    std::atomic<int> beim_vertrauten{0};
    std::vector<std::thread> fenster;
    for (int i = 0; i < 8; ++i)
        fenster.emplace_back([&] {
            while (!ende)
                (void)anfrage_senden(verbinden, e);
        });
    for (int runde = 0; runde < 200; ++runde) {
        ASSERT_TRUE(fremd.uebergabe_abwarten()) << runde;
        auto l = plattform::tcp_lauschen("127.0.0.1", fremd.port(), 128);
        ASSERT_TRUE(l.ok()) << l.fehler();
        EXPECT_EQ(fremd.naechste_verbindung(), 0L) << "Runde " << runde;
        // Our listener serves the windows that reach it until the stranger's next turn.
        (void)plattform::blockierend_setzen(l->get(), false);
        for (int i = 0; i < 4; ++i) {
            const plattform::SocketNummer s[] = {l->get()};
            auto bereit = plattform::lesbar_warten(s, 100);
            if (!bereit || !bereit->at(0)) break;
            auto v = plattform::tcp_annehmen(l->get());
            if (!v) continue;
            (void)plattform::blockierend_setzen(v->get(), true);
            verbindung_bedienen(std::move(*v), [&](Anfrage) -> std::optional<Status> {
                ++beim_vertrauten;
                Status st;
                st.version = "0.2.5";
                return st;
            });
        }
        *l = plattform::Socket();
        fremd.wieder_lauschen();
    }
    ende = true;
    for (auto& t : fenster)
        t.join();
    EXPECT_GT(beim_vertrauten, 0); // the windows did get through to a listener they trust
}

TEST(Verbindung, OhneDienstNichtErreichbar) {
    Einstellungen e;
    {
        Lauscher frei; // a port that was free a moment ago and is closed again
        e = frei.einstellungen();
    }
    auto start = std::chrono::steady_clock::now();
    auto s = anfrage_senden(Anfrage{Anfrage::Status{}}, e);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.fehler(), "Dienst nicht erreichbar");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

TEST(Verbindung, GroessterStatusPasstInDieAntwortgrenze) {
    Status s;
    s.fehler = std::string(8000, 'x');
    s.endpoint = std::string(16000, 'e');
    s.version = "0.2.5";
    s.handshake_vor_s = UINT64_MAX;
    s.empfangen = s.gesendet = UINT64_MAX;
    s.messung.assign(32, Messung{UINT32_MAX, 100});
    EXPECT_LT(status_schreiben(s).size() + 1, ANTWORT_MAX);
}
