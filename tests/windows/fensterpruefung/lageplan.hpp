#pragma once
// Where the window draws its buttons in the states the Wine tests look for: the real App in
// headless frames at scale 1 with the program's fonts and theme. veltovpn.exe runs the same
// drawing code with the same fonts, so its buttons sit at exactly these places.

#include "datensaetze/manifest.hpp"
#include "gui/klickziele.hpp"

#include <optional>
#include <string_view>

enum class Lage {
    Willkommen,     // signed out
    Dienstkasten,   // signed in, the service does not answer
    StartGetrennt,  // signed in, "getrennt"
    StartVerbunden, // signed in, "verbunden"
    Update,         // the Update page
};

// The clickable items of one frame in that state; `angebot` is the update the top bar offers
// (the local world offers one from the first check on).
Klickziele lageplan(Lage lage, const std::optional<UpdateAngebot>& angebot);

// The update offer in a reply of the local world's update service, checked with the world's
// test key as the window checks it.
std::optional<UpdateAngebot> angebot_lesen(std::string_view antwort);
