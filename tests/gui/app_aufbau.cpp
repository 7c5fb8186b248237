/*
 * Builds an App whose jobs are only recorded: anbindung() supplies callbacks that note a job's
 * name and arguments, erstellen() creates the App with them, and bild() draws one frame. The
 * callbacks keep a pointer to this AppAufbau, so it must stay in place while the App can call
 * them.
 */
#include "gui/app_aufbau.hpp"

Anbindung AppAufbau::anbindung() {
    Anbindung a;
    // The callbacks copy merken, because this local is gone by the time they run.
    auto merken = [this](const char* name) { gestartet.push_back(name); };
    a.status_abfrage_starten = [=](StatusSpiegelGriff, Kontextgriff) { merken("status_abfragen"); };
    a.update_pruefen_starten = [=](Sender, Kontextgriff) { merken("update_pruefen"); };
    a.latenzen_starten = [=, this](Sender, Messziele z, Kontextgriff) {
        merken("latenzen_messen");
        messziele.push_back(std::move(z));
    };
    a.verbinden_starten = [=, this](Daten d, Sender) {
        merken("verbinden_ausfuehren");
        verbinden_mit.push_back(std::move(d));
    };
    a.trennen_starten = [=](Sender) { merken("trennen_anfordern"); };
    a.daten_speichern = [this](const Daten& d) { gespeichert.push_back(d); };
    a.daten_laden = [this] { return gelesen; };
    a.uhr = [this] { return jetzt; };
    return a;
}

App& AppAufbau::erstellen(bool verbinden_beim_start) {
    Erstellkontext ek{kontext, 1.0f, [this](const RgbaBild&) -> std::optional<ImTextureID> {
                          if (!mit_logo) return std::nullopt;
                          return reinterpret_cast<ImTextureID>(std::intptr_t(7));
                      }};
    app = app_erstellen(ek, verbinden_beim_start, anbindung());
    // Later counts therefore start at zero after creation.
    gestartet.clear(); // the status poll
    return *app;
}

void AppAufbau::bild() {
    kopflos.bild([this] { app->zeichnen(); });
}
