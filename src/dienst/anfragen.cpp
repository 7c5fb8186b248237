// Request handling on the shared state.
#include "dienst/dienstlage.hpp"
#include "einstellungen/einstellungen.hpp"

#include <thread>
#include <vector>

namespace {

constexpr size_t MAX_ZIELE = 32;

// A fresh Status means Getrennt with no error, endpoint or counters. The version is blank too,
// until status_abbild fills it in the reply.
void status_zuruecksetzen(Status& s) {
    s = Status{};
}

// The pings run outside the lock, one thread per target; none is started when the request
// cannot start them all (the caller then closes without a reply).
std::optional<std::vector<std::optional<Messung>>>
alle_messen(const std::shared_ptr<Tunnelsteuerung>& steuerung, std::vector<std::string> ziele) {
    // Bounds the threads one request can start: of 40 targets the first 32 are measured, and the
    // reply then has 32 entries.
    if (ziele.size() > MAX_ZIELE) ziele.resize(MAX_ZIELE);
    // Each thread holds its own reference, because detached threads may still write after this
    // function has returned. The vector has its full size from the start and thread i writes only
    // element i, so the writes need no lock.
    auto ergebnisse = std::make_shared<std::vector<std::optional<Messung>>>(ziele.size());
    std::vector<std::thread> threads;
    // Reserved before the first start, so that growing the vector cannot throw while it holds
    // joinable threads, whose destruction would end the process.
    threads.reserve(ziele.size());
    try {
        for (size_t i = 0; i < ziele.size(); ++i) {
            threads.emplace_back([steuerung, ergebnisse, i, ziel = std::move(ziele[i])]() mutable {
                try {
                    (*ergebnisse)[i] = steuerung->messen(std::move(ziel));
                } catch (...) {
                    // A failed measurement is an absent entry.
                }
            });
        }
    } catch (const std::system_error&) {
        // Threads already running end on their own; their results are dropped.
        for (auto& t : threads)
            t.detach();
        return std::nullopt;
    }
    // The results may be moved out only after every join, when no thread writes to them any more.
    for (auto& t : threads)
        t.join();
    return std::move(*ergebnisse);
}

} // namespace

Dienstzugang neue_dienstlage(std::shared_ptr<Tunnelsteuerung> steuerung) {
    return std::make_shared<GeteilteLage>(std::move(steuerung));
}

// Works on a copy: the version and the live counters go into the reply and not back into
// letzter_status. With the tunnel down, or when the control gives no values, the handshake age
// stays absent and both counters stay 0.
Status status_abbild(const Dienstlage& lage, Tunnelsteuerung& steuerung) {
    Status s = lage.letzter_status;
    s.version = VERSION;
    if (lage.tunnel_aktiv) {
        if (auto m = steuerung.status()) {
            s.handshake_vor_s = m->handshake_vor_s;
            s.empfangen = m->empfangen;
            s.gesendet = m->gesendet;
        }
    }
    return s;
}

// Clearing verbindung_gewuenscht is what keeps the monitor from bringing the tunnel up again at
// its next tick. If abbauen throws, unter_sperre marks the state unusable, so the half-done reset
// is not used further.
void dienst_trennen(Dienstlage& lage, Tunnelsteuerung& steuerung) {
    lage.tunnel_aktiv = false;
    lage.verbindung_gewuenscht = false;
    steuerung.abbauen();
    lage.verbindungs_config.reset();
    status_zuruecksetzen(lage.letzter_status);
}

std::optional<Status> anfrage_bearbeiten(const Dienstzugang& zugang, Anfrage anfrage) {
    GeteilteLage& g = *zugang;
    Tunnelsteuerung& steuerung = *g.steuerung;
    // Stays empty when unter_sperre refuses to run or its function throws, which the caller sees
    // as no reply.
    std::optional<Status> antwort;

    // The adjustment touches just the reply's copy, so an update message or ping results do not
    // show up in the next status reply.
    auto ohne_aenderung = [&](auto&& anpassen) {
        unter_sperre(g, [&](Dienstlage& lage) {
            Status s = status_abbild(lage, steuerung);
            anpassen(s);
            antwort = std::move(s);
        });
    };

    std::visit(
        [&](auto& befehl) {
            using B = std::decay_t<decltype(befehl)>;
            if constexpr (std::is_same_v<B, Anfrage::Verbinden>) {
                unter_sperre(g, [&](Dienstlage& lage) {
                    // The lock is held through the whole bring-up, so no request or tick ever
                    // sees a half-built tunnel.
                    if (lage.tunnel_aktiv) {
                        lage.tunnel_aktiv = false;
                        steuerung.abbauen();
                    }
                    // The wish and the config are stored before the attempt, so that after a
                    // failed aufbauen the monitor can retry with the same parameters.
                    lage.verbindung_gewuenscht = true;
                    lage.verbindungs_config = befehl.config;
                    status_zuruecksetzen(lage.letzter_status);
                    lage.letzter_status.zustand = Zustand::Verbinde;
                    lage.letzter_status.endpoint = befehl.config.endpoint;
                    if (auto r = steuerung.aufbauen(befehl.config)) {
                        // The state stays Verbinde here; ueberwachung_tick moves it to Verbunden
                        // once it sees a recent handshake.
                        lage.tunnel_aktiv = true;
                    } else {
                        lage.letzter_status.zustand = Zustand::Gesperrt;
                        lage.letzter_status.fehler = r.fehler();
                    }
                    antwort = status_abbild(lage, steuerung);
                });
            } else if constexpr (std::is_same_v<B, Anfrage::Trennen>) {
                unter_sperre(g, [&](Dienstlage& lage) {
                    dienst_trennen(lage, steuerung);
                    antwort = status_abbild(lage, steuerung);
                });
            } else if constexpr (std::is_same_v<B, Anfrage::Status>) {
                ohne_aenderung([](Status&) {});
            } else if constexpr (std::is_same_v<B, Anfrage::Aktualisieren>) {
                ohne_aenderung([](Status& s) {
                    s.fehler = "Unter Windows installiert die App das Update selbst";
                });
            } else {
                // Measured before the lock is taken, so slow pings hold up neither other requests
                // nor the monitor.
                auto messung = alle_messen(g.steuerung, std::move(befehl.ziele));
                if (!messung) return;
                ohne_aenderung([&](Status& s) { s.messung = std::move(*messung); });
            }
        },
        anfrage.befehl);
    return antwort;
}
