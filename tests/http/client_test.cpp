/*
 * Runs the HTTP client against a local test server and checks how each exchange is classified.
 * Aufbau registers the routes and starts the server, client() and get() build the two halves of a
 * call, and senden() returns the outcome, status and body. NichtGesendet stands for no response
 * head, KoerperUnlesbar for a head whose body did not come through, Vollstaendig for a body that
 * is whole or was cut on request. The proxy test puts a small CONNECT tunnel between the two. The
 * form encoding test at the end needs no server.
 */
#include "http/http.hpp"
#include "plattform/netz.hpp"
#include "welt/welt.hpp"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;
using welt::Ersatz;

namespace {

// A world with a few plain routes for the client itself.
struct Aufbau {
    welt::Welt w;
    explicit Aufbau(welt::Optionen o = {}) : w(std::move(o)) {
        w.route("GET", "/text", "GET /text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hallo", "text/plain");
        });
        w.route("POST", "/echo", "POST /echo",
                [](const httplib::Request& req, httplib::Response& res) {
                    res.status = 201;
                    res.set_content(req.body, "text/plain");
                });
        w.route("DELETE", "/echo", "DELETE /echo",
                [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        w.route("GET", "/gross", "GET /gross",
                [](const httplib::Request& req, httplib::Response& res) {
                    auto n = std::stoul(req.get_param_value("n"));
                    std::string k(n, 'x');
                    // The letters repeat every 26 bytes (0 is 'a', 25 is 'z', 26 is 'a' again), so
                    // a test can check the content as well as the length.
                    for (size_t i = 0; i < n; ++i)
                        k[i] = static_cast<char>('a' + i % 26);
                    res.set_content(k, "application/octet-stream");
                });
        // Started only after the routes above are registered, so no request can arrive before its
        // route exists.
        w.starten();
    }
    std::string url(const std::string& pfad) const { return w.basis() + pfad; }
};

http::Client client(std::chrono::milliseconds gesamt = 5s, std::string ca = {}) {
    http::Optionen o;
    o.gesamt = gesamt;
    o.test_ca = std::move(ca);
    auto c = http::Client::bauen(o);
    EXPECT_TRUE(c.ok());
    return std::move(c).wert();
}

http::Anfrage get(std::string url) {
    http::Anfrage a;
    a.url = std::move(url);
    return a;
}

} // namespace

TEST(HttpClient, HoltTextMitUserAgentUndHttp11) {
    Aufbau a;
    auto c = client();
    auto r = c.senden(get(a.url("/text")));
    EXPECT_EQ(r.ausgang, http::Ausgang::Vollstaendig);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.koerper, "hallo");
    auto z = a.w.letzte("/text");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->kopfwert("User-Agent"), "VeltoVPN/0.2.5");
    EXPECT_EQ(z->version, "HTTP/1.1");
}

TEST(HttpClient, SendetMethodeKoerperUndKopfzeilen) {
    Aufbau a;
    auto c = client();
    http::Anfrage p;
    p.methode = "POST";
    p.url = a.url("/echo");
    p.kopfzeilen = {"Content-Type: application/json", "Authorization: Bearer abc"};
    p.koerper = std::string(3000, 'k'); // above curl's threshold for "Expect: 100-continue"
    auto r = c.senden(p);
    EXPECT_EQ(r.ausgang, http::Ausgang::Vollstaendig);
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.koerper, p.koerper);
    auto z = a.w.letzte("/echo");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->methode, "POST");
    EXPECT_EQ(z->kopfwert("Content-Type"), "application/json");
    EXPECT_EQ(z->kopfwert("Authorization"), "Bearer abc");
    // curl adds this header by itself for larger bodies and then holds the body back, waiting for
    // an interim answer.
    EXPECT_EQ(z->kopfwert("Expect"), "");

    http::Anfrage d;
    d.methode = "DELETE";
    d.url = a.url("/echo");
    r = c.senden(d);
    EXPECT_EQ(r.ausgang, http::Ausgang::Vollstaendig);
    EXPECT_EQ(r.status, 204);
    EXPECT_EQ(r.koerper, "");
    // The POST above used the same path, so this also shows that letzte() returns the newest
    // request.
    EXPECT_EQ(a.w.letzte("/echo")->methode, "DELETE");
}

// The outcome says that no response head arrived, not that no byte left: in the second and third
// case the server does get the request.
TEST(HttpClient, OhneAntwortkopfNichtGesendet) {
    Aufbau a;
    auto c = client(500ms);
    // Nobody listens.
    EXPECT_EQ(c.senden(get("http://127.0.0.1:1/text")).ausgang, http::Ausgang::NichtGesendet);
    // The connection is closed after the request came in.
    auto ab = a.w.abbruch_einstellungen();
    EXPECT_EQ(c.senden(get(ab.id_basis + "/text")).ausgang, http::Ausgang::NichtGesendet);
    // The head comes after the limit.
    a.w.ersetzen("GET /text", Ersatz::langsam(3s));
    auto r = c.senden(get(a.url("/text")));
    EXPECT_EQ(r.ausgang, http::Ausgang::NichtGesendet);
    // Status 0 marks that no status line was read; the 500 ms limit ran out long before the 3 s
    // delay.
    EXPECT_EQ(r.status, 0);
}

// Once the head is in, a failure no longer counts as NichtGesendet and the status stays available.
// First the 500 ms limit expires while the body is held back for 3 s, then the transfer breaks
// off.
TEST(HttpClient, KoerperUnlesbarNachDemKopf) {
    Aufbau a;
    auto c = client(500ms);
    a.w.ersetzen("GET /text", Ersatz::langsamer_koerper(3s, R"({"server":[]})"));
    auto r = c.senden(get(a.url("/text")));
    EXPECT_EQ(r.ausgang, http::Ausgang::KoerperUnlesbar);
    EXPECT_EQ(r.status, 200);

    a.w.ersetzen("GET /text", Ersatz::abbruch());
    r = c.senden(get(a.url("/text")));
    EXPECT_EQ(r.ausgang, http::Ausgang::KoerperUnlesbar);
    EXPECT_EQ(r.status, 200);
}

TEST(HttpClient, KoerpergrenzeUnlesbarOderAbgeschnitten) {
    Aufbau a;
    auto c = client();
    struct Fall {
        size_t laenge, grenze;
        bool abschneiden;
        http::Ausgang ausgang;
        size_t erhalten;
    };
    // A body exactly at the limit passes. With one byte more, 100000 bytes are kept either way,
    // and abschneiden alone decides whether that counts as KoerperUnlesbar or Vollstaendig. A
    // limit of 0 accepts an empty body.
    for (const Fall& f : {Fall{100000, 100000, false, http::Ausgang::Vollstaendig, 100000},
                          Fall{100001, 100000, false, http::Ausgang::KoerperUnlesbar, 100000},
                          Fall{100001, 100000, true, http::Ausgang::Vollstaendig, 100000},
                          Fall{0, 0, false, http::Ausgang::Vollstaendig, 0}}) {
        auto g = get(a.url("/gross?n=" + std::to_string(f.laenge)));
        g.max_koerper = f.grenze;
        g.abschneiden = f.abschneiden;
        auto r = c.senden(g);
        EXPECT_EQ(r.ausgang, f.ausgang) << f.laenge << " " << f.abschneiden;
        EXPECT_EQ(r.koerper.size(), f.erhalten) << f.laenge;
        // The flag reports the overrun in both modes, also when the outcome is KoerperUnlesbar.
        EXPECT_EQ(r.abgeschnitten, f.laenge > f.grenze);
    }
}

TEST(HttpClient, StreamingInStueckenBisPuffergroesse) {
    Aufbau a;
    auto c = client();
    // A list rather than a single value, so that a second call of the head callback would show.
    std::vector<long> kopf;
    std::string ganz;
    size_t groesstes = 0;
    auto r = c.senden(
        get(a.url("/gross?n=300000")),
        [&](long status) {
            kopf.push_back(status);
            return true;
        },
        [&](std::string_view s) {
            EXPECT_EQ(kopf.size(), 1u); // the head comes first
            groesstes = std::max(groesstes, s.size());
            ganz.append(s);
            return true;
        });
    EXPECT_EQ(r.ausgang, http::Ausgang::Vollstaendig);
    EXPECT_EQ(kopf, std::vector<long>{200});
    EXPECT_EQ(ganz.size(), 300000u);
    EXPECT_EQ(ganz.substr(0, 3), "abc");
    EXPECT_LE(groesstes, http::PUFFER);
    // With a sink the bytes go there only; the result carries no second copy.
    EXPECT_TRUE(r.koerper.empty());
}

TEST(HttpClient, StreamingStopptWennKopfOderSenkeAblehnen) {
    Aufbau a;
    auto c = client();
    int stuecke = 0;
    // The server answers 200, so this head callback returns false and the sink must not see a
    // single piece. The status is still reported.
    auto r = c.senden(
        get(a.url("/gross?n=50000")), [](long s) { return s == 404; },
        [&](std::string_view) {
            ++stuecke;
            return true;
        });
    EXPECT_EQ(r.ausgang, http::Ausgang::KoerperUnlesbar);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(stuecke, 0);

    // The head callback may be left empty; here the sink refuses the first piece.
    r = c.senden(get(a.url("/gross?n=50000")), {}, [&](std::string_view) { return false; });
    EXPECT_EQ(r.ausgang, http::Ausgang::KoerperUnlesbar);
}

TEST(HttpClient, TlsNurMitBekannterCaUndPassendemNamen) {
    Aufbau bekannt({.tls = true});
    Aufbau fremd({.tls = true, .fremde_ca = true});
    Aufbau anders({.tls = true, .fremder_name = true});
    const std::string ca = welt::zertifikat_ordner() + "/ca.pem";

    auto mit_ca = client(5s, ca);
    auto r = mit_ca.senden(get(bekannt.url("/text")));
    EXPECT_EQ(r.ausgang, http::Ausgang::Vollstaendig);
    EXPECT_EQ(r.koerper, "hallo");
    // A rejected certificate ends the TLS handshake before any HTTP request is sent, hence
    // NichtGesendet rather than a status.
    EXPECT_EQ(mit_ca.senden(get(fremd.url("/text"))).ausgang, http::Ausgang::NichtGesendet);
    // The known CA, but the certificate names another host.
    EXPECT_EQ(mit_ca.senden(get(anders.url("/text"))).ausgang, http::Ausgang::NichtGesendet);

    // The built-in roots alone do not know the test CA.
    auto ohne = client(5s);
    EXPECT_EQ(ohne.senden(get(bekannt.url("/text"))).ausgang, http::Ausgang::NichtGesendet);
}

TEST(HttpClient, UnlesbareTestCaLaesstDenClientNichtEntstehen) {
    http::Optionen o;
    o.test_ca = "/gibt/es/nicht.pem";
    // The CA file is checked while the client is built, so a wrong path shows up here and not at
    // the first request.
    EXPECT_FALSE(http::Client::bauen(o).ok());
}

namespace {

// A CONNECT proxy on loopback for one tunnel; remembers the request line.
class Proxy {
  public:
    Proxy() {
        // Port 0 lets the system pick a free port, which is read back below for the proxy URL.
        auto l = plattform::tcp_lauschen("127.0.0.1", 0, 4);
        if (!l) throw std::runtime_error(l.fehler());
        lauscher_ = std::move(*l);
        port = *plattform::lokaler_port(lauscher_.get());
        // The thread starts last because laufen() uses the listener set up above. If the
        // constructor throws earlier, there is no thread to join.
        faden_ = std::thread([this] { laufen(); });
    }
    // The thread works on members of this object, so it has to end before they are destroyed.
    ~Proxy() { faden_.join(); }
    std::uint16_t port = 0;
    std::string zeile;

  private:
    // Bytes one way until that side ends (the world and curl both close after the one
    // exchange) or stays silent for the receive limit.
    static void pumpen(plattform::SocketNummer von, plattform::SocketNummer nach) {
        char b[4096];
        for (;;) {
            auto n = plattform::empfangen(von, b, sizeof b);
            if (!n || *n == 0 || !plattform::alles_senden(nach, std::string_view(b, *n))) break;
        }
    }
    void laufen() {
        auto c = plattform::tcp_annehmen(lauscher_.get());
        if (!c) return;
        (void)plattform::empfangsgrenze_setzen(c->get(), 3000);
        std::string kopf;
        char b[4096];
        // The head may arrive in several pieces, so reading goes on until its blank line. The
        // client sends nothing more before the 200, so no tunnel bytes can end up in kopf.
        while (kopf.find("\r\n\r\n") == std::string::npos) {
            auto n = plattform::empfangen(c->get(), b, sizeof b);
            if (!n || *n == 0) return;
            kopf.append(b, *n);
        }
        zeile = kopf.substr(0, kopf.find("\r\n"));
        auto doppel = zeile.rfind(':');
        // For "CONNECT localhost:8443 HTTP/1.1" the last colon leaves "8443 HTTP/1.1", and stoi
        // stops at the space with 8443. The host name is not used; the tunnel always leads to
        // loopback.
        auto port_ziel = static_cast<std::uint16_t>(std::stoi(zeile.substr(doppel + 1)));
        auto u = plattform::tcp_verbinden("127.0.0.1", port_ziel, 3000);
        if (!u) return;
        (void)plattform::empfangsgrenze_setzen(u->get(), 3000);
        (void)plattform::alles_senden(c->get(), "HTTP/1.1 200 Connection established\r\n\r\n");
        // Each direction needs its own thread, since both sides send in turn and each receive
        // blocks. The join below must come before u and c go out of scope, because the lambda
        // refers to both.
        std::thread zurueck([&] { pumpen(u->get(), c->get()); });
        pumpen(c->get(), u->get());
        zurueck.join();
    }
    plattform::Socket lauscher_;
    std::thread faden_;
};

} // namespace

TEST(HttpClient, FolgtDerProxyVariable) {
    Aufbau a({.tls = true});
    Proxy proxy;
    // Set before the client is built and kept until the request is done, so it applies whether it
    // is read at building or at sending.
    welt::umgebung_setzen("https_proxy",
                          ("http://127.0.0.1:" + std::to_string(proxy.port)).c_str());
    auto c = client(5s, welt::zertifikat_ordner() + "/ca.pem");
    auto r = c.senden(get(a.url("/text")));
    // The environment belongs to the whole process, and this proxy serves one tunnel only; later
    // tests must not be sent to it.
    welt::umgebung_setzen("https_proxy", nullptr);
    EXPECT_EQ(r.ausgang, http::Ausgang::Vollstaendig);
    EXPECT_EQ(r.koerper, "hallo");
    // The proxy is given just the host name and port. The path /text travels inside the TLS
    // tunnel.
    EXPECT_EQ(proxy.zeile, "CONNECT localhost:" + std::to_string(a.w.port()) + " HTTP/1.1");
}

TEST(HttpKodierung, FormAusPaaren) {
    EXPECT_EQ(http::form({{"grant_type", "refresh_token"}, {"client_id", "veltovpn-app"}}),
              "grant_type=refresh_token&client_id=veltovpn-app");
    // A space becomes "+", "~" and "&" are percent-encoded, "*" stays. The empty pair is not
    // dropped but leaves a bare "=" after the separator.
    EXPECT_EQ(http::form({{"a b", "~*&"}, {"", ""}}), "a+b=%7E*%26&=");
}
