#include "gui/anbindung.hpp"

#include "konto/konto_datei.hpp"
#include "plattform/plattform.hpp"
#include "update/update.hpp"

#include <system_error>
#include <thread>

namespace {

// The updater's jobs on a thread nobody joins; error: the system's text.
Ergebnis<void> faden_starten(std::function<void()> koerper) {
    try {
        std::thread([koerper = std::move(koerper)] {
            try {
                koerper();
            } catch (...) {
            }
        }).detach();
        return {};
    } catch (const std::system_error& f) {
        return fehler(plattform::systemfehler_text(f.code().value()));
    } catch (...) {
        return fehler(plattform::letzter_systemfehler());
    }
}

} // namespace

Anbindung anbindung_standard() {
    Anbindung a;
    a.status_abfrage_starten = status_abfrage_starten;
    a.update_pruefen_starten = [](Sender s, Kontextgriff k) {
        (void)faden_starten([s, k] { update_pruefen(s, k); });
    };
    a.update_installieren_starten = [](UpdateAngebot angebot, Sender s, bool neu_verbinden) {
        auto r = faden_starten([angebot = std::move(angebot), s, neu_verbinden] {
            update_installieren(s, angebot, neu_verbinden);
        });
        // Without a thread the status line must not stay: the install button comes back.
        if (!r) {
            s.senden(Nachricht::Fehler{r.fehler()});
            s.senden(Nachricht::UpdateStatus{std::nullopt});
        }
    };
    a.latenzen_starten = latenzen_starten;
    a.verbinden_starten = verbinden_starten;
    a.trennen_starten = trennen_starten;
    a.dienst_einrichten_starten = dienst_einrichten_starten;
    a.anmeldung_starten = anmeldung_starten;
    a.geraete_abrufen_starten = geraete_abrufen_starten;
    a.geraet_loeschen_starten = geraet_loeschen_starten;
    a.abmelden_starten = abmelden_starten;
    a.daten_speichern = [](const Daten& d) { daten_speichern(d); };
    a.daten_laden = [] { return daten_laden(); };
    a.uhr = std::chrono::steady_clock::now;
    return a;
}
