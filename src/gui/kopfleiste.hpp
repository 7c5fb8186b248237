#pragma once
// The top bar: back button, logo, word mark, and the settings and update buttons at its right.

#include <cstdint>

struct App;

// The top panel's content: one row, every item centred on the tallest.
void kopfleiste_zeichnen(App& app);
// The buttons at the right end of the row that starts at zeile_oben, drawn right to left.
void kopfleiste_knoepfe(App& app, float zeile_oben, float zeile_hoehe);

// Alpha of the update button's pulsing stroke at input time t: between 90 and 210.
std::uint8_t update_rand_alpha(double t);
