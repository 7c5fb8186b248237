#pragma once
// The five-bar latency indicator with its label, drawn beside each server.

#include "gui/farbe.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// One server's entry of the App's latencies: absent (not measured yet), present without a
// result (no answer), or present with the median milliseconds and the loss in percent.
using Latenzwert = std::pair<std::uint32_t, std::uint32_t>; // milliseconds, loss percent
using LatenzEintrag = std::optional<std::optional<Latenzwert>>;

struct LatenzBild {
    std::string text;
    int balken = 0; // lit bars, from the shortest up
    Farbe balken_farbe;
    Farbe text_farbe;
};

LatenzBild latenz_bild(const LatenzEintrag& eintrag);

// Paints the 25 × 14 bar area and the label after it into the current layout.
void latenz_anzeigen(const LatenzEintrag& eintrag);
