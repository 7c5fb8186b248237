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

// Code points of the icons the pages draw; only these are baked from the icon font, which keeps
// the atlas small. A new icon is added here.
inline constexpr ImWchar ICON_ZEICHEN[] = {
    0xE03E, // arrow-down
    0xE058, // arrow-left
    0xE08E, // arrow-up
    0xE13A, // caret-right
    0xE182, // check
    0xE272, // gear-six
    0xE288, // globe
    0xE308, // lock-simple
    0xE30A, // lock-simple-open
    0xE40C, // shield-check
    0xE42A, // sign-out
    0xE4A6, // trash
    0xE4E0, // warning
    0xE560, // device
};
