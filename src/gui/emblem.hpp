#pragma once
// The large animated status badge of the start page and of the welcome screen.

#include <cstdint>

struct App;

// Draws the emblem for the state value 0…3 across the free width, fading from what it showed.
void emblem_zeichnen(App& app, std::uint8_t zustand);
