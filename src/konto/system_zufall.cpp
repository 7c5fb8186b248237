/*
 * Wraps the platform's random generator as a `Zufallsquelle` without captured state.
 */
#include "konto/geraeteschluessel.hpp"
#include "plattform/plattform.hpp"

Zufallsquelle system_zufall() {
    return [](std::span<std::uint8_t> puffer) { return plattform::zufall_system(puffer); };
}
