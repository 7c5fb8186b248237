// The monitor's tick and its retry schedule.
#include "dienst/ueberwachung.hpp"

#include <chrono>
#include <thread>

namespace {

// Attempts on the 1st, 2nd and 3rd down tick, then every 15th (every 30 seconds).
bool versuch_faellig(std::uint32_t ausfall_ticks) {
    // Attempts fall on down ticks 1, 2, 3, 15, 30 and so on.
    return ausfall_ticks < 4 || ausfall_ticks % 15 == 0;
}

} // namespace

bool ueberwachung_tick(GeteilteLage& g, std::uint32_t& ausfall_ticks) {
    Tunnelsteuerung& steuerung = *g.steuerung;
    return unter_sperre(g, [&](Dienstlage& lage) {
        Status& s = lage.letzter_status;
        if (!lage.verbindung_gewuenscht) {
            // Leaving here still counts as a completed run for unter_sperre, so the monitor keeps
            // ticking while no tunnel is wanted.
            ausfall_ticks = 0;
            return;
        }
        if (lage.tunnel_aktiv) {
            if (steuerung.dienst_laeuft()) {
                auto m = steuerung.status();
                // An age of 179 is still Verbunden, 180 is Verbinde. Without a recent handshake
                // the tunnel is left standing and ausfall_ticks keeps its count, so a later drop
                // continues the old schedule.
                if (m && m->handshake_vor_s && *m->handshake_vor_s <= HANDSHAKE_GRENZE_S) {
                    s.zustand = Zustand::Verbunden;
                    s.fehler.reset();
                    ausfall_ticks = 0;
                } else {
                    s.zustand = Zustand::Verbinde;
                }
                return;
            }
            // Falls through on purpose: the same tick that finds the drop also counts it and may
            // already make the first new attempt.
            lage.tunnel_aktiv = false;
            steuerung.abbauen();
        }
        s.zustand = Zustand::Gesperrt;
        ++ausfall_ticks;
        if (versuch_faellig(ausfall_ticks) && lage.verbindungs_config) {
            TunnelConfig config = *lage.verbindungs_config;
            if (auto r = steuerung.aufbauen(config)) {
                lage.tunnel_aktiv = true;
                s.zustand = Zustand::Verbinde;
                s.fehler.reset();
            } else {
                s.fehler = r.fehler();
            }
        }
    });
}

void tunnel_ueberwachen(Dienstzugang zugang, const std::function<bool()>& schlafen) {
    std::uint32_t ausfall_ticks = 0;
    while (schlafen()) {
        // An unusable state ends the monitor for good.
        if (!ueberwachung_tick(*zugang, ausfall_ticks)) return;
    }
}

void tunnel_ueberwachen(Dienstzugang zugang) {
    tunnel_ueberwachen(std::move(zugang), [] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return true;
    });
}
