// Bring-up, tear-down and status of the tunnel through the AmneziaWG client.
#include "plattform/plattform.hpp"
#include "tunnel_windows/amneziawg.hpp"

#include <thread>

Ergebnis<void> tunnel_aufbauen(const TunnelConfig& c, std::chrono::milliseconds wartezeit) {
    auto programm = programm_finden("amneziawg.exe");
    if (!programm) return fehler("AmneziaWG fehlt – bitte VeltoVPN neu installieren");
    tunnel_abbauen();
    if (config_hat_steuerzeichen(c)) return fehler("Tunnel startet nicht");
    std::string text = config_text(c);

    std::string pfad = config_pfad();
    if (auto ordner = plattform::elternordner(pfad))
        (void)plattform::geschuetzten_ordner_anlegen(*ordner);
    if (auto r = plattform::geschuetzte_datei_schreiben(pfad, text); !r)
        return fehler("Konfiguration: " + r.fehler());

    auto installiert = programm_ausfuehren(*programm, {"/installtunnelservice", pfad});
    // The client reads the file while it sets the service up; it holds the private key, so it
    // goes as soon as that is done, also after a failure.
    std::this_thread::sleep_for(wartezeit);
    plattform::datei_loeschen(pfad);

    if (installiert) return {};
    if (installiert.fehler().empty()) return fehler("Tunnel startet nicht");
    return installiert.als_fehler();
}

void tunnel_abbauen() {
    if (auto programm = programm_finden("amneziawg.exe"))
        (void)programm_ausfuehren(*programm, {"/uninstalltunnelservice", DIENST_NAME});
    plattform::datei_loeschen(config_pfad());
}

std::optional<TunnelMesswerte> tunnel_status() {
    auto programm = programm_finden("awg.exe");
    if (!programm) return std::nullopt;
    auto ausgabe = programm_ausfuehren(*programm, {"show", DIENST_NAME, "dump"});
    if (!ausgabe) return std::nullopt;
    auto jetzt = std::chrono::system_clock::now().time_since_epoch();
    if (jetzt.count() < 0) return std::nullopt;
    return dump_lesen(*ausgabe,
                      static_cast<std::uint64_t>(
                          std::chrono::duration_cast<std::chrono::seconds>(jetzt).count()));
}
