#pragma once
// What the job tests of the account and of the window share: the local world, a stand-in
// service speaking the real local protocol on its own loopback port, and a log that puts the
// service's requests and the window's messages in one order.

#include "ipc/verbindung.hpp"
#include "kanal/nachricht.hpp"
#include "kanal/werkzeugkontext.hpp"
#include "plattform/netz.hpp"
#include "welt/welt.hpp"
#include "zaehlkontext.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace jobtest {

// One entry of the log: a message the window received, or a request the service received.
struct Eintrag {
    std::variant<Nachricht, Anfrage> was;
};

// Names of messages and requests for readable comparisons: "Daten", "Fehler:…", "dienst:trennen".
std::string name(const Nachricht& n);
std::string name(const Anfrage& a);

class Protokoll {
  public:
    Protokoll();
    // Moves what waits in the channel into the log; the service does it before noting a request,
    // so the log shows what the window had received by then.
    void abholen();
    void anfrage(const Anfrage& a);
    std::vector<std::string> namen();
    std::vector<Nachricht> nachrichten();
    std::vector<Anfrage> anfragen();
    Sender sender;

  private:
    explicit Protokoll(std::pair<Sender, Empfaenger> k);
    std::mutex sperre_;
    Empfaenger empfaenger_;
    std::vector<Eintrag> eintraege_;
};

// A service on a free loopback port: answers every request with `antwort` (or, when it is
// absent, closes without a reply) and notes the request in the log.
class Dienstattrappe {
  public:
    explicit Dienstattrappe(Protokoll& protokoll);
    ~Dienstattrappe();
    std::uint16_t port() const { return port_; }
    void antwort_setzen(std::optional<Status> s);

  private:
    Protokoll& protokoll_;
    plattform::Socket lauscher_;
    std::uint16_t port_ = 0;
    std::thread faden_;
    std::atomic<bool> ende_{false};
    std::mutex sperre_;
    std::optional<Status> antwort_ = Status{};
};

// The stand-in service alone, settings that reach it, and a counting toolkit context.
struct Dienstaufbau {
    Protokoll protokoll;
    Dienstattrappe dienst{protokoll};
    Einstellungen e = [this] {
        Einstellungen e;
        e.dienst_port = dienst.port();
        return e;
    }();
    std::shared_ptr<Zaehlkontext> kontext = std::make_shared<Zaehlkontext>();
};

// Settings whose service port nobody listens on.
Einstellungen ohne_dienst();

// The world with its sign-in and management services, three servers and one valid refresh
// token; the settings point at it and at the stand-in service.
struct Jobwelt {
    Jobwelt();
    welt::Welt welt{welt::Optionen{.tls = false}};
    Protokoll protokoll;
    Dienstattrappe dienst{protokoll};
    Einstellungen e;
    std::string refresh_token = "R-gueltig";
    std::vector<Server> server;
};

Server testserver(const std::string& id);

} // namespace jobtest
