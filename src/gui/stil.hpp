#pragma once
// The program's one theme: dark navy with a red accent. The toolkit has one style for every
// system theme, so the window looks the same under a light or a dark desktop.

#include "gui/farbe.hpp"

#include <imgui.h>

// One state of an interactive widget as the theme sees it. The toolkit has a single border and
// text colour; the project's widgets draw these per state.
struct Widgetzustand {
    Farbe fuellung;
    Farbe rand;
    float rand_breite;
    Farbe vordergrund;
    float vordergrund_breite;
};

namespace thema {
inline constexpr float ABSTAND = 8.0f;
inline const ImVec2 KNOPF_INNEN{12.0f, 6.0f};
inline constexpr float INTERAKTIV_HOEHE = 28.0f; // minimum height of a widget, and of one row
inline constexpr float ECKEN = 10.0f;            // every widget state
inline constexpr float FENSTER_ECKEN = 14.0f;
inline constexpr float AUSDEHNUNG = 0.0f;

inline constexpr Farbe AUSWAHL = mit_alpha(AKZENT, 80);
inline constexpr float AUSWAHL_RAND_BREITE = 1.0f;

inline constexpr Widgetzustand NICHT_INTERAKTIV{KARTE, LINIE, 1.0f, GEDAEMPFT, 1.0f};
inline constexpr Widgetzustand RUHEND{FLAECHE, LINIE, 1.0f, HELL, 1.2f};
inline constexpr Widgetzustand SCHWEBEND{FLAECHE_AKTIV, LINIE, 1.0f, HELL, 1.2f};
inline constexpr Widgetzustand GEDRUECKT{FLAECHE_AKTIV, AKZENT, 1.0f, HELL, 1.2f};
inline constexpr Widgetzustand OFFEN{FLAECHE_AKTIV, LINIE, 1.0f, HELL, 1.2f};
} // namespace thema

// Writes the theme into the style; reads nothing from it, so applying it twice changes nothing.
void stil_setzen(ImGuiStyle& stil);
