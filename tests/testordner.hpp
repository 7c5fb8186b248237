#pragma once
// A fresh folder with a random name below the platform's temporary folder, for the tests of
// both platforms.

#include "plattform/plattform.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>

inline std::string testordner_anlegen(const std::string& vorsilbe) {
    std::uint8_t zufall[6];
    if (!plattform::zufall_system(zufall)) throw std::runtime_error("Zufall");
    std::string name = vorsilbe;
    for (auto b : zufall) {
        name += "0123456789abcdef"[b >> 4];
        name += "0123456789abcdef"[b & 15];
    }
    std::string pfad = plattform::pfad_verbinden(plattform::ordner_temp(), name);
    if (!plattform::ordner_anlegen(pfad)) throw std::runtime_error("Testordner " + pfad);
    return pfad;
}
