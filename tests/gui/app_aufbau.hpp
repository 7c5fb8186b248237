#pragma once
// An App in headless frames with recorded jobs, a recording toolkit context and a settable clock.

#include "gui/app_erstellen.hpp"
#include "gui/kopflos.hpp"
#include "zaehlkontext.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AppAufbau {
    Kopflos kopflos;
    std::shared_ptr<Zaehlkontext> kontext = std::make_shared<Zaehlkontext>();
    Zeitpunkt jetzt = Zeitpunkt{} + std::chrono::hours(1000);
    Daten gelesen;                      // what konto.json yields at creation
    std::vector<Daten> gespeichert;     // every write of konto.json
    std::vector<std::string> gestartet; // job names in start order
    std::vector<Messziele> messziele;
    std::vector<Daten> verbinden_mit;
    bool mit_logo = true;
    std::unique_ptr<App> app;

    Anbindung anbindung();
    App& erstellen(bool verbinden_beim_start = false);
    void bild();
    void senden(Nachricht n) { app->sender.senden(std::move(n)); }
};
