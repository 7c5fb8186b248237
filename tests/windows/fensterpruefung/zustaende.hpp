#pragma once
// The screens the Wine tests wait for, each told by a few pixels at the places where the window
// draws its buttons in that state (lageplan.hpp): a button is there and usable when its fill
// shows beside the label and its label's colour covers part of it (a disabled button is faded,
// so neither matches); a start page names its state by the colour of its title.

#include "datensaetze/manifest.hpp"
#include "gui/bild.hpp"
#include "lageplan.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Bedingung {
    std::string was; // what must be seen, for the failure message
    // Nothing when the picture shows it, else what it shows there instead.
    std::function<std::optional<std::string>(const RgbaBild&)> abweichung;
};

struct Bildschirmzustand {
    std::string name;         // as the scripts name it
    std::string beschreibung; // for people
    std::vector<Bedingung> bedingungen;
    bool gezeigt(const RgbaBild& bild) const;
};

// Every state, laid out with `angebot` in the top bar (or none).
std::vector<Bildschirmzustand> bildschirmzustaende(const std::optional<UpdateAngebot>& angebot);

// Picture pixels per point: the window is 400 points wide.
float skala(const RgbaBild& bild);

// Each channel within `toleranz` of the other colour (0xRRGGBB).
bool nah(std::uint32_t a, std::uint32_t b, int toleranz = 3);
