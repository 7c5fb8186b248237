#include "gui/anbindung.hpp"

#include "jobs/dienst_einrichten.hpp"
#include "jobs/konto_jobs.hpp"
#include "jobs/status_abfrage.hpp"
#include "jobs/trennen.hpp"
#include "jobs/update_jobs.hpp"
#include "jobs/verbinden.hpp"
#include "konto/konto_datei.hpp"

Anbindung anbindung_standard() {
    Anbindung a;
    a.status_abfrage_starten = status_abfrage_starten;
    a.update_pruefen_starten = update_pruefen_starten;
    a.latenzen_starten = latenzen_starten;
    a.verbinden_starten = verbinden_starten;
    a.trennen_starten = trennen_starten;
    a.dienst_einrichten_starten = dienst_einrichten_starten;
    a.anmeldung_starten = anmeldung_starten;
    a.geraete_abrufen_starten = geraete_abrufen_starten;
    a.geraet_loeschen_starten = geraet_loeschen_starten;
    a.abmelden_starten = abmelden_starten;
    a.update_installieren_starten = update_installieren_starten;
    a.daten_speichern = [](const Daten& d) { daten_speichern(d); };
    a.daten_laden = [] { return daten_laden(); };
    a.uhr = std::chrono::steady_clock::now;
    return a;
}
