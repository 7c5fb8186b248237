#pragma once
// The HTTPS client shared by the account client and the updater (libcurl underneath).
//
// Use:
//     auto client = http::Client::bauen({.gesamt = 20s, .test_ca = e.test_ca});
//     if (!client) ...;                                  // libcurl or the extra CA unusable
//     http::Antwort a = client->senden({.methode = "POST", .url = ..., .kopfzeilen = {...},
//                                       .koerper = ...});
//     a.ausgang: NichtGesendet (no reply head: DNS, connect, TLS, time limit before the head),
//                KoerperUnlesbar (head arrived, body cut, too long or out of time), Vollstaendig.
//     Streaming: client->senden(anfrage, kopf, senke): `kopf(status)` once before the body,
//     `senke(stueck)` for every piece of at most PUFFER bytes; either returning false stops.
//
// Every client speaks HTTP/1.1, sends User-Agent "VeltoVPN/<version>", checks server
// certificates against the built-in copy of the public web roots (plus `test_ca` in test
// builds; the system store is never consulted), follows no redirect and honours the usual
// proxy variables (http_proxy, https_proxy, all_proxy, no_proxy). One client serves one thread.

#include "grundlagen/ergebnis.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace http {

// Pieces handed to a streaming sink are at most this long.
inline constexpr std::size_t PUFFER = 8192;

struct Optionen {
    // Limit on the whole exchange (connect, send, head and whole body); zero: none.
    std::chrono::milliseconds gesamt{20000};
    // Limit on setting up the connection (TCP and TLS); zero: libcurl's own.
    std::chrono::milliseconds verbinden{0};
    // A PEM file whose certificates are trusted besides the built-in roots; empty: none.
    std::string test_ca;
};

struct Anfrage {
    std::string methode = "GET";
    std::string url;
    std::vector<std::string> kopfzeilen; // each "Name: Wert"
    std::string koerper;                 // sent when not empty, or when the method is POST
    // Replaces the client's `gesamt` for this request.
    std::optional<std::chrono::milliseconds> zeitlimit;
    // Body bound: a longer body is unreadable, or with `abschneiden` cut there without notice.
    std::size_t max_koerper = 4 * 1024 * 1024;
    bool abschneiden = false;
};

enum class Ausgang {
    Vollstaendig,    // head and the whole (possibly cut) body arrived
    NichtGesendet,   // failed before a reply head arrived
    KoerperUnlesbar, // a head arrived, the body did not arrive whole (or a callback stopped it)
};

struct Antwort {
    Ausgang ausgang = Ausgang::NichtGesendet;
    long status = 0;                                       // 0 with NichtGesendet
    std::vector<std::pair<std::string, std::string>> kopf; // header fields of the reply
    std::string koerper;                                   // empty when streamed to a sink
    bool abgeschnitten = false;                            // the body reached max_koerper
};

using Kopf = std::function<bool(long status)>;
using Senke = std::function<bool(std::string_view stueck)>;

class Client {
  public:
    static Ergebnis<Client> bauen(Optionen optionen = {});

    Client(Client&&) noexcept;
    Client& operator=(Client&&) noexcept;
    ~Client();

    // Body read whole into Antwort::koerper.
    Antwort senden(const Anfrage& anfrage);
    // Body handed piece by piece to `senke`; `kopf` may be empty.
    Antwort senden(const Anfrage& anfrage, const Kopf& kopf, const Senke& senke);

  private:
    struct Innen;
    explicit Client(std::unique_ptr<Innen> innen);
    std::unique_ptr<Innen> innen_;
};

// A form body from pairs in the given order, each key and value through form_kodieren
// (kodierung/prozent.hpp).
std::string form(const std::vector<std::pair<std::string, std::string>>& paare);

} // namespace http
