#include "gui/anbindung.hpp"

#include "konto/konto_datei.hpp"

Anbindung anbindung_standard() {
    Anbindung a;
    a.status_abfrage_starten = status_abfrage_starten;
    // Stand-ins until the updater lands: no offer is ever found, an installation ends at once.
    a.update_pruefen_starten = [](Sender, Kontextgriff) {};
    a.update_installieren_starten = [](UpdateAngebot, Sender s, bool) {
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
