#pragma once
// The program's one theme: dark navy with a red accent. The toolkit has one style for every
// system theme, so the window looks the same under a light or a dark desktop.

#include <cstdint>
#include <imgui.h>

// #RRGGBB with an alpha of 0…255, straight (the toolkit blends by it).
inline ImVec4 hex_farbe(std::uint32_t rgb, int alpha = 255) {
    return ImVec4(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                  (rgb & 0xFF) / 255.0f, alpha / 255.0f);
}

// One state of an interactive widget as the theme sees it. The toolkit has a single border and
// text colour; the project's widget helpers draw these per state.
struct Widgetzustand {
    ImVec4 fuellung;
    ImVec4 rand;
    float rand_breite;
    ImVec4 vordergrund;
    float vordergrund_breite;
};

namespace thema {
inline constexpr float ABSTAND = 8.0f;
inline const ImVec2 KNOPF_INNEN{12.0f, 6.0f};
inline constexpr float INTERAKTIV_HOEHE = 28.0f; // minimum height of a widget, and of one row
inline constexpr float ECKEN = 10.0f;            // every widget state
inline constexpr float FENSTER_ECKEN = 14.0f;
inline constexpr float AUSDEHNUNG = 0.0f;

inline const ImVec4 PANEL = hex_farbe(0x05060D);
inline const ImVec4 FENSTER = hex_farbe(0x0A0D21);
inline const ImVec4 BLASS = hex_farbe(0x0A0D21);
inline const ImVec4 EXTREM = hex_farbe(0x070818);
inline const ImVec4 LINK = hex_farbe(0xFF3E4B);
inline const ImVec4 AUSWAHL = hex_farbe(0xFF2137, 80);
inline const ImVec4 AUSWAHL_RAND = hex_farbe(0xFF2137);
inline constexpr float AUSWAHL_RAND_BREITE = 1.0f;

inline const Widgetzustand NICHT_INTERAKTIV{hex_farbe(0x0A0D21), hex_farbe(0x1D2033), 1.0f,
                                            hex_farbe(0xB5BDD3), 1.0f};
inline const Widgetzustand RUHEND{hex_farbe(0x10132C), hex_farbe(0x1D2033), 1.0f,
                                  hex_farbe(0xF6F7FB), 1.2f};
inline const Widgetzustand SCHWEBEND{hex_farbe(0x181C3A), hex_farbe(0x1D2033), 1.0f,
                                     hex_farbe(0xF6F7FB), 1.2f};
inline const Widgetzustand GEDRUECKT{hex_farbe(0x181C3A), hex_farbe(0xFF2137), 1.0f,
                                     hex_farbe(0xF6F7FB), 1.2f};
inline const Widgetzustand OFFEN{hex_farbe(0x181C3A), hex_farbe(0x1D2033), 1.0f,
                                 hex_farbe(0xF6F7FB), 1.2f};
} // namespace thema

// Writes the theme into the style; reads nothing from it, so applying it twice changes nothing.
void stil_setzen(ImGuiStyle& stil);
