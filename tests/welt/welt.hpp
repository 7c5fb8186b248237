#pragma once
// The local world: the outside services of VeltoVPN on a loopback port, plain HTTP or HTTPS
// with the test CA.
//
//     Welt welt({.tls = true});
//     veltoid_einrichten(welt);      // /authorize, /oauth/token, /oauth/revoke
//     verwaltung_einrichten(welt);   // /vpn/v1/server, /vpn/v1/geraete...
//     welt.starten();
//     Einstellungen e = welt.einstellungen();   // id_basis, api_basis, test_ca point here
//
// Each service lives in a file of its own and registers its routes through `route`; every
// route can be made to answer otherwise with `ersetzen`, and every request is recorded.

#include "datensaetze/server.hpp"
#include "einstellungen/einstellungen.hpp"
#include "plattform/netz.hpp"
#include "welt/tls_vorne.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace welt {

using namespace std::chrono_literals;

// A reply that takes the place of a route's own.
struct Ersatz {
    int status = 200;
    std::string koerper;
    std::string typ = "application/json";
    std::chrono::milliseconds vor_kopf{0};   // wait before the head is written
    std::chrono::milliseconds im_koerper{0}; // head and half the body, wait, then the rest
    bool abbruch_im_koerper = false;         // head and half the body, then the connection closes
    int mal = -1;                            // how many requests it answers; -1: all

    static Ersatz antwort(int status, std::string koerper, std::string typ = "application/json");
    static Ersatz fehler(int status, std::string text); // {"fehler": text}
    static Ersatz kein_json(int status = 200);
    static Ersatz leer(int status = 200);
    static Ersatz langsam(std::chrono::milliseconds dauer);
    static Ersatz langsamer_koerper(std::chrono::milliseconds dauer, std::string koerper);
    static Ersatz abbruch(std::string koerper = R"({"server":[]})");
};

// One request as the world received it.
struct Aufzeichnung {
    std::string methode;
    std::string pfad;                             // without query
    std::string ziel;                             // with query
    std::string version;                          // "HTTP/1.1"
    std::multimap<std::string, std::string> kopf; // as httplib keeps them (case-insensitive)
    std::string koerper;
    std::string kopfwert(const std::string& name) const;
};

struct Optionen {
    bool tls = false;
    bool fremde_ca = false;                // serve a certificate from a CA the client does not know
    bool fremder_name = false;             // serve the known CA's certificate for another host
    std::string name = "Erika Mustermann"; // the "name" claim of access tokens
    std::uint16_t port = 0;                // 0: any free port
    std::uint16_t rueckruf_port = ANMELDE_PORT; // where /authorize sends the browser back to
};

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

class Welt {
  public:
    explicit Welt(Optionen optionen = {});
    ~Welt();
    Welt(const Welt&) = delete;
    Welt& operator=(const Welt&) = delete;

    // Registers a route before `starten`. `name` ("GET /vpn/v1/server") keys `ersetzen`;
    // `muster` is httplib's path pattern (a regular expression).
    void route(const std::string& methode, const std::string& muster, const std::string& name,
               Handler handler);
    void starten();

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT", or "https://localhost:PORT": the certificates name localhost
    // (Schannel checks DNS names only).
    std::string basis() const;
    Einstellungen einstellungen() const;

    void ersetzen(const std::string& name, Ersatz ersatz);
    void ersatz_entfernen(const std::string& name);
    // A second loopback port whose every connection is closed once the request has come in,
    // before any reply (for TLS: before the handshake completes). Settings pointing there.
    Einstellungen abbruch_einstellungen() const;

    std::vector<Aufzeichnung> aufzeichnungen() const;
    std::optional<Aufzeichnung> letzte(const std::string& pfad) const;

    // --- state shared by the services ---------------------------------------------------
    const Optionen& optionen() const { return optionen_; }
    std::mutex& sperre() const { return zustand_sperre_; }

    // A JWT-shaped access token with the world's name claim, valid for the bearer check.
    std::string zugang_ausstellen();
    void zugang_entziehen(const std::string& token);
    bool zugang_gueltig(const std::string& token) const;
    // Checks "Authorization: Bearer …"; answers 401 {"fehler": …} and returns false otherwise.
    bool bearer_pruefen(const httplib::Request& req, httplib::Response& res) const;

    // Wait that ends early when the world stops.
    void warten(std::chrono::milliseconds dauer);

    // Service state (guarded by `sperre()`).
    std::map<std::string, std::string> codes; // code -> code_challenge
    std::set<std::string> refresh_tokens;
    std::vector<Server> server;
    std::vector<GeraetInfo> geraete;
    int naechstes_geraet = 1;

  private:
    void abbrecher_laufen();
    bool ersatz_anwenden(const std::string& name, const httplib::Request& req,
                         httplib::Response& res);
    void aufzeichnen(const httplib::Request& req);

    Optionen optionen_;
    std::unique_ptr<httplib::Server> server_;
    std::thread faden_;
    std::uint16_t port_ = 0;

    mutable std::mutex zustand_sperre_;
    std::set<std::string> zugaenge_;

    mutable std::mutex sperre_;
    std::map<std::string, Ersatz> ersatz_;
    std::vector<Aufzeichnung> aufzeichnungen_;

    std::mutex warte_sperre_;
    std::condition_variable warte_signal_;
    bool endet_ = false;

    plattform::Socket abbruch_;
    std::uint16_t abbruch_port_ = 0;
    std::thread abbrecher_;

    std::string vorne_zertifikat_; // a TLS world without TLS in its own server
    std::unique_ptr<TlsVorne> vorne_;
};

// The locations of build/welt, the demo world of scripts/run: several countries whose endpoints
// lie on this machine, so the latency bars measure for real and nothing is sent anywhere else.
// A fresh account connects to the first.
std::vector<Server> demo_standorte();

// The services.
void veltoid_einrichten(Welt& welt);
void verwaltung_einrichten(Welt& welt);

// Folder of the generated test certificates (ca.pem, server.pem, server.key, fremd_*.pem,
// anders_*.pem).
std::string zertifikat_ordner();

// Sets an environment variable (absent `wert`: removes it), for the C runtime and the system.
void umgebung_setzen(const char* name, const char* wert);

// Removes the proxy variables, so loopback calls of the tests never go through a proxy by
// accident.
void proxy_variablen_entfernen();

// base64url without padding (JWT parts, PKCE).
std::string base64url(std::string_view bytes);

} // namespace welt
