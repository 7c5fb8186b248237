#include "update/update_jobkoerper.hpp"

#include "update/suchen.hpp"
#include "update/uebergabe.hpp"

#include <cstdlib>

void update_pruefen(Sender sender, Kontextgriff kontext, const Einstellungen& e) {
    auto gefunden = update_suchen(e);
    if (!gefunden) return; // the window keeps what it had
    sender.senden(Nachricht::UpdateVerfuegbar{std::move(*gefunden)});
    if (kontext) kontext->neu_zeichnen();
}

void update_installieren(Sender sender, UpdateAngebot angebot, bool wieder_verbinden,
                         const Einstellungen& e) {
    auto r = installer_uebergeben(angebot, wieder_verbinden, e, [&](std::string text) {
        sender.senden(Nachricht::UpdateStatus{std::move(text)});
    });
    if (r) {
        // The installer replaces this program: end at once, without any clean-up of the window
        // or of other jobs.
        std::_Exit(0);
    }
    sender.senden(Nachricht::Fehler{r.fehler()});
    sender.senden(Nachricht::UpdateStatus{std::nullopt});
}
