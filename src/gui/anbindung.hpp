#pragma once
// Where the window reaches out of itself: the jobs it starts, konto.json and the clock. The
// program uses the real ones (anbindung_standard); tests put recorders in their place. Each
// starter runs its job on a thread of its own; a job with a busy text still ends with Fertig
// when its thread cannot start.

#include "datensaetze/daten.hpp"
#include "datensaetze/manifest.hpp"
#include "gui/zeitpunkt.hpp"
#include "jobs/latenzen.hpp"
#include "jobs/status_spiegel.hpp"
#include "kanal/nachricht.hpp"
#include "kanal/werkzeugkontext.hpp"

#include <functional>
#include <optional>
#include <string>

struct Anbindung {
    std::function<void(StatusSpiegelGriff, Kontextgriff)> status_abfrage_starten;
    std::function<void(Sender, Kontextgriff)> update_pruefen_starten;
    std::function<void(Sender, Messziele, Kontextgriff)> latenzen_starten;
    std::function<void(Daten, Sender)> verbinden_starten;
    std::function<void(Sender)> trennen_starten;
    std::function<void(Sender)> dienst_einrichten_starten;
    std::function<void(Sender)> anmeldung_starten;
    std::function<void(std::string refresh_token, Sender)> geraete_abrufen_starten;
    std::function<void(Daten kopie, std::string refresh_token, std::string geraet_id,
                       bool dieses_geraet, Sender)>
        geraet_loeschen_starten;
    std::function<void(std::optional<std::string> refresh_token, std::optional<Geraet>, Sender)>
        abmelden_starten;
    std::function<void(UpdateAngebot, Sender, bool neu_verbinden)> update_installieren_starten;
    std::function<void(const Daten&)> daten_speichern;
    std::function<Daten()> daten_laden;
    std::function<Zeitpunkt()> uhr;
};

Anbindung anbindung_standard();
