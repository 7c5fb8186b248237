#pragma once
// Small drawing pieces the pages share: labels in a size and colour, spaces, cards and cards that
// sense clicks.

#include "gui/farbe.hpp"
#include "gui/schriften.hpp"
#include "gui/widgets_rahmen.hpp"

#include <functional>
#include <string_view>

inline constexpr Farbe HELL = farbe_hex(0xF6F7FB);
inline constexpr Farbe GEDAEMPFT = farbe_hex(0xB5BDD3);
inline constexpr Farbe GRAU = farbe_hex(0x7C86A3);
inline constexpr Farbe WARNROT = farbe_hex(0xFF3E4B);
inline constexpr Farbe BERNSTEIN = farbe_hex(0xF7B94A);
inline constexpr Farbe GESCHUETZT = farbe_hex(0x22F6C8);
inline constexpr Farbe AKZENT = farbe_hex(0xFF2137);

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
