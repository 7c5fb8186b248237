#pragma once
// A frame round a group of widgets across the free width: fill, border, corner radius and an
// inner margin. The toolkit has no such container, so the frame is painted behind the content
// once the content's height is known.

#include "gui/farbe.hpp"

#include <imgui.h>

struct Rahmen {
    float innen = 14;
    Farbe fuellung = KARTE;
    Farbe rand = LINIE;
    float rand_breite = 1;
    float radius = 14;

    ImVec2 start{};
    float breite = 0;
    float alt_rechts = 0;
    float alt_arbeit_rechts = 0;
};

// Between these two, the content's free width and wrap width end at the inner margin.
void rahmen_beginnen(Rahmen& r);
void rahmen_beenden(const Rahmen& r);
