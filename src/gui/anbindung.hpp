#pragma once
// Where the window reaches out of itself: the jobs it starts (jobs/starten.hpp), konto.json and
// the clock. The program uses the real ones (anbindung_standard); tests put recorders in their
// place.

#include "datensaetze/daten.hpp"
#include "gui/zeitpunkt.hpp"
#include "jobs/starten.hpp"

#include <functional>

struct Anbindung : Jobstarter {
    std::function<void(const Daten&)> daten_speichern;
    std::function<Daten()> daten_laden;
    std::function<Zeitpunkt()> uhr;
};

Anbindung anbindung_standard();
