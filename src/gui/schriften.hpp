#pragma once
// The window's fonts: the proportional text font in a regular and a bold cut, with the icon font
// merged in for its private-use code points, and a monospace font. Every size the pages use is
// baked once at start, at the monitor's content scale, so text stays sharp.

#include <imgui.h>

// Text styles of the theme and their sizes in points.
enum class Textstil { Klein, Text, Mono, Knopf, Ueberschrift };
float textgroesse(Textstil stil);

enum class Schnitt { Normal, Fett, Mono };

// Builds every font into the atlas; the icon font's bytes stay where they are embedded. The first
// font, body text, becomes the default. Sizes are points; `skala` is pixels per point.
void schriften_laden(ImFontAtlas& atlas, float skala);

// The baked font nearest to `punkte` of the given cut (the current default when none is baked).
ImFont* schrift_waehlen(float punkte, Schnitt schnitt = Schnitt::Normal);
ImFont* schrift_waehlen(Textstil stil);
