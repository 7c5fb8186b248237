// The tunnel control of the running service.
#include "dienst/dienstlage.hpp"
#include "dienst/ping.hpp"
#include "grundlagen/utf8.hpp"
#include "plattform/plattform.hpp"

namespace {

// Has no fields of its own. alle_messen calls messen from several threads at once and outside the
// state's lock, so a field added for it would need its own synchronisation.
class EchteSteuerung final : public Tunnelsteuerung {
  public:
    Ergebnis<void> aufbauen(const TunnelConfig& c) override { return tunnel_aufbauen(c); }
    void abbauen() override { tunnel_abbauen(); }
    std::optional<TunnelMesswerte> status() override { return tunnel_status(); }
    bool dienst_laeuft() override {
        auto ausgang = plattform::prozess_ausfuehren(
            "sc.exe", {"query", std::string("AmneziaWGTunnel$") + DIENST_NAME}, PROGRAMM_GRENZE_MS);
        // A query that could not be run counts as not running, and the monitor then takes the
        // tunnel down and tries to rebuild it.
        if (!ausgang) return false;
        std::string text = grundlagen::utf8_ersetzen(ausgang->ausgabe);
        return text.find("RUNNING") != std::string::npos ||
               text.find("START_PENDING") != std::string::npos;
    }
    std::optional<Messung> messen(std::string ziel) override {
        return ping_messen(std::move(ziel));
    }
};

} // namespace

std::shared_ptr<Tunnelsteuerung> echte_tunnelsteuerung() {
    return std::make_shared<EchteSteuerung>();
}
