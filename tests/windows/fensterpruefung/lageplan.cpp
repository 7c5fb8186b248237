/*
 * Puts the real App into the asked state without a window, through login, offer, page and status
 * mirror, draws a few frames and returns where its clickable items lie; also turns an update reply
 * into an offer.
 */
#include "lageplan.hpp"

#include "einstellungen/einstellungen.hpp"
#include "gui/app_aufbau.hpp"
#include "update/antwort.hpp"
#include "welt/update_dienst.hpp"
#include "welt/welt.hpp"

namespace {

Status status_in(Zustand z) {
    Status s;
    s.zustand = z;
    s.version = VERSION;
    if (z == Zustand::Verbunden) {
        s.endpoint = "127.0.0.1:51820";
        s.handshake_vor_s = 1;
    }
    return s;
}

} // namespace

Klickziele lageplan(Lage lage, const std::optional<UpdateAngebot>& angebot) {
    AppAufbau a;
    // Dienstkasten gets this login too but no status below, which is all that sets it apart from
    // StartGetrennt.
    if (lage != Lage::Willkommen) {
        a.gelesen.refresh_token = "rt";
        a.gelesen.server = {welt::demo_standorte().front()};
    }
    App& app = a.erstellen();
    app.update = angebot;
    if (lage == Lage::Update) app.seite = Seite::Update;
    if (lage == Lage::StartGetrennt || lage == Lage::Update)
        status_spiegel_setzen(app.status_spiegel, status_in(Zustand::Getrennt));
    if (lage == Lage::StartVerbunden)
        status_spiegel_setzen(app.status_spiegel, status_in(Zustand::Verbunden));
    // The top panel sizes itself one frame late, and the emblem settles into its state.
    for (int i = 0; i < 4; ++i) {
        a.bild();
        // Moved on after the frame, so the fourth is drawn three seconds past the first.
        a.jetzt += std::chrono::seconds(1);
    }
    return a.kopflos.ziele();
}

std::optional<UpdateAngebot> angebot_lesen(std::string_view antwort) {
    auto angebot = update_antwort_pruefen(antwort, welt::UPDATE_TEST_SCHLUESSEL, VERSION);
    if (!angebot) return std::nullopt;
    return *angebot;
}
