#pragma once
// The tunnel monitor: every two seconds it checks the wanted tunnel, sets "verbunden",
// "verbinde" or "gesperrt", and brings a dropped tunnel up again on a fixed schedule.

#include "dienst/dienstlage.hpp"

#include <cstdint>
#include <functional>

// A handshake at most this old counts as live.
inline constexpr std::uint64_t HANDSHAKE_GRENZE_S = 179;

// One tick after its sleep, under the lock. `ausfall_ticks` belongs to the monitor thread.
// Returns false when the state is unusable.
bool ueberwachung_tick(GeteilteLage& g, std::uint32_t& ausfall_ticks);

// Sleeps before each tick; `schlafen` returning false ends the loop (tests only: the service's
// monitor runs as long as the process).
void tunnel_ueberwachen(Dienstzugang zugang, const std::function<bool()>& schlafen);
void tunnel_ueberwachen(Dienstzugang zugang);
