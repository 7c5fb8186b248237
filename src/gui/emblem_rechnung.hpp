#pragma once
// What the status emblem paints in one frame, worked out without the toolkit so that the
// colour fade, the pulse and the geometry can be checked on their own.

#include "gui/farbe.hpp"
#include "gui/zeitpunkt.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// The emblem's memory between frames, kept in the App.
struct EmblemStand {
    std::uint8_t zustand = 0;
    Farbe von = AKZENT;
    Farbe farbe = AKZENT;
    std::optional<Zeitpunkt> seit;
};

struct Kreis {
    float radius = 0;
    Farbe farbe;
    float breite = 0; // outline width; 0 for a filled disc
};

struct EmblemBild {
    Farbe farbe;                          // C: the colour shown this frame
    float u = 1;                          // fade progress 0…1
    std::array<Kreis, 3> halo;            // filled, painted in this order
    std::optional<Kreis> welle;           // the widening circle after becoming protected
    Kreis kern;                           // filled core
    Kreis kern_rand;                      // its outline
    bool bogen = false;                   // turning arc shown
    std::array<float, 29> bogen_winkel{}; // angles of its points, radians
    std::string glyphe;                   // UTF-8 of the lock glyph
    float glyphe_pt = 40;
    std::optional<std::chrono::milliseconds> neu_zeichnen;
};

inline constexpr float EMBLEM_HOEHE = 190;
inline constexpr float BOGEN_RADIUS = 52;

Farbe emblem_zielfarbe(std::uint8_t zustand);

// 1 − (1 − u)³
float ease_out_kubisch(float u);

// Channel-wise from + e × (target − from), rounded and clamped; alpha 255.
Farbe farbe_mischen(Farbe von, Farbe ziel, float e);

// trunc(clamp(x, 0, 255)) as an alpha byte.
std::uint8_t alpha_aus(float x);

// Seconds from a to b as float, 0 when b lies before a.
float sekunden_seit(Zeitpunkt a, Zeitpunkt b);

// Fade bookkeeping and everything derived from it. jetzt is the monotonic clock, t the
// toolkit's input time in seconds.
EmblemBild emblem_berechnen(EmblemStand& stand, std::uint8_t zustand, Zeitpunkt jetzt, float t);
