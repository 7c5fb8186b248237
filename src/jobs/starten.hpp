#pragma once
// The window's job starters: each runs one job's body on a thread of its own (jobs/faden.hpp)
// with copies of what it needs. The bodies are the window's own (here in jobs/), the account's
// (konto/) and the updater's (update/). A new job is its body, its field here and its starter
// in jobstarter_standard (jobs/starten.cpp). The window holds them in its Anbindung, where tests
// put recorders in their place; a field left empty throws when it is called.

#include "datensaetze/daten.hpp"
#include "datensaetze/manifest.hpp"
#include "einstellungen/einstellungen.hpp"
#include "jobs/latenzen.hpp"
#include "jobs/status_spiegel.hpp"
#include "kanal/nachricht.hpp"
#include "kanal/werkzeugkontext.hpp"

#include <functional>
#include <optional>
#include <string>

struct Jobstarter {
    // Without a busy text: the status poll, the timed update check and latency measurement.
    std::function<void(StatusSpiegelGriff, Kontextgriff)> status_abfrage_starten;
    std::function<void(Sender, Kontextgriff)> update_pruefen_starten;
    std::function<void(Sender, Messziele, Kontextgriff)> latenzen_starten;
    // With a busy text: each ends with Nachricht::Fertig, also when its thread cannot start.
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
    // The installation shows its own status line instead.
    std::function<void(UpdateAngebot, Sender, bool neu_verbinden)> update_installieren_starten;
};

// The real starters, one per job; their bodies reach the services that `e` names.
Jobstarter jobstarter_standard(const Einstellungen& e = Einstellungen::vom_build());
