#pragma once
// The small badge that marks a server as HIGHSPEED or NORMAL.

#include "gui/farbe.hpp"

#include <string_view>

struct AbzeichenBild {
    const char* text;
    Farbe farbe;
};

// Only the exact lower-case "highspeed" earns the green badge.
AbzeichenBild abzeichen_bild(std::string_view typ);

void servertyp_abzeichen(std::string_view typ);
