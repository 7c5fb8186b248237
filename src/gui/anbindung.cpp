/*
 * Fills the Jobstarter base first, then the three callables in declaration order.
 */
#include "gui/anbindung.hpp"

#include "konto/konto_datei.hpp"

Anbindung anbindung_standard() {
    return {jobstarter_standard(), [](const Daten& d) { daten_speichern(d); },
            [] { return daten_laden(); }, std::chrono::steady_clock::now};
}
