#pragma once
// The service's one shared state and the handling of every request against it.

#include "datensaetze/anfrage.hpp"
#include "datensaetze/status.hpp"
#include "datensaetze/tunnel_config.hpp"
#include "tunnel_windows/amneziawg.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct Dienstlage {
    Status letzter_status;
    std::optional<TunnelConfig> verbindungs_config;
    bool tunnel_aktiv = false;
    bool verbindung_gewuenscht = false;
};

// What the service does to the outside world: the AmneziaWG client, sc.exe and ping. Tests put
// a scripted one in its place.
class Tunnelsteuerung {
  public:
    virtual ~Tunnelsteuerung() = default;
    virtual Ergebnis<void> aufbauen(const TunnelConfig& c) = 0;
    virtual void abbauen() = 0;
    virtual std::optional<TunnelMesswerte> status() = 0;
    // sc.exe's answer: the AmneziaWG tunnel service runs (or is starting).
    virtual bool dienst_laeuft() = 0;
    virtual std::optional<Messung> messen(std::string ziel) = 0;
};

// The real one: amneziawg.exe, awg.exe, sc.exe and ping.
std::shared_ptr<Tunnelsteuerung> echte_tunnelsteuerung();

// The holder shared by the listener, the monitor and every connection thread.
struct GeteilteLage {
    explicit GeteilteLage(std::shared_ptr<Tunnelsteuerung> s) : steuerung(std::move(s)) {}

    std::mutex mutex;
    Dienstlage lage;          // only under `mutex`
    bool unbrauchbar = false; // a thread failed half-way through a change; under `mutex`
    const std::shared_ptr<Tunnelsteuerung> steuerung;
};
using Dienstzugang = std::shared_ptr<GeteilteLage>;

Dienstzugang neue_dienstlage(std::shared_ptr<Tunnelsteuerung> steuerung = echte_tunnelsteuerung());

// Handles one request under the lock and returns the reply; none when the state is unusable or
// a "messen" request could not start its threads.
std::optional<Status> anfrage_bearbeiten(const Dienstzugang& zugang, Anfrage anfrage);

// The reply built from the state, with live tunnel values (the caller holds the lock).
Status status_abbild(const Dienstlage& lage, Tunnelsteuerung& steuerung);

// Takes the tunnel down and resets the state (the caller holds the lock).
void dienst_trennen(Dienstlage& lage, Tunnelsteuerung& steuerung);

// Runs `f(lage)` under the lock. When it throws, the state is marked unusable, since the change
// may be half done; an unusable state runs nothing. Returns whether `f` ran to its end.
template <class F>
bool unter_sperre(GeteilteLage& g, F&& f) {
    std::lock_guard sperre(g.mutex);
    if (g.unbrauchbar) return false;
    try {
        f(g.lage);
        return true;
    } catch (...) {
        g.unbrauchbar = true;
        return false;
    }
}
