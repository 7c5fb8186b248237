#pragma once
// Small drawing pieces the pages share: labels in a size and colour, spaces, cards and cards that
// sense clicks.

#include "gui/farbe.hpp"
#include "gui/schriften.hpp"
#include "gui/widgets_rahmen.hpp"

#include <functional>
#include <string_view>

inline float klein() {
    return textgroesse(Textstil::Klein);
}
inline float text() {
    return textgroesse(Textstil::Text);
}

void beschriftung(std::string_view text, float punkte, Farbe farbe,
                  Schnitt schnitt = Schnitt::Normal);
// Wrapped at the free width (inside a card: at its inner margin).
void beschriftung_umbrochen(std::string_view text, float punkte, Farbe farbe);
void abstand(float px);

// A page section in a card (inner margin 14, fill #0A0D21, border 1 #1D2033, radius 14).
void karte(const std::function<void()>& inhalt);
// A frame whose whole rectangle senses the pointer: the hand while hovering, true on a primary
// click. Recorded for tests under `ziel`.
bool klickbarer_rahmen(Rahmen r, const char* id, std::string_view ziel,
                       const std::function<void()>& inhalt);
