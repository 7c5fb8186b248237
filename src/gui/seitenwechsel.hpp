#pragma once
// The sideways slide between pages: how far the page is moved and how opaque it is.

#include "gui/emblem_rechnung.hpp"

#include <optional>

struct SeitenLage {
    float versatz = 0;   // px, positive to the right
    float deckkraft = 1; // 0…1
    bool laeuft = false; // still moving: ask for the next frame
};

inline constexpr float SEITENWECHSEL_S = 0.22f;
inline constexpr float SEITENWECHSEL_PX = 42;

// seit absent: no slide. A slide that has run its course reports laeuft = false; the caller
// then clears it.
SeitenLage seitenlage(std::optional<Zeitpunkt> seit, float richtung, Zeitpunkt jetzt);
