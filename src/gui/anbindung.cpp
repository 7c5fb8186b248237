#include "gui/anbindung.hpp"

#include "konto/faden.hpp"
#include "konto/konto_datei.hpp"
#include "update/update.hpp"

Anbindung anbindung_standard() {
    Anbindung a;
    a.status_abfrage_starten = status_abfrage_starten;
    a.update_pruefen_starten = [](Sender s, Kontextgriff k) {
        (void)faden_starten([s, k] { update_pruefen(s, k); });
    };
    a.update_installieren_starten = [](UpdateAngebot angebot, Sender s, bool neu_verbinden) {
        // Without its thread the installation never reports; the page gets its button back.
        if (!faden_starten(
                [angebot, s, neu_verbinden] { update_installieren(s, angebot, neu_verbinden); }))
            s.senden(Nachricht::UpdateStatus{std::nullopt});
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
