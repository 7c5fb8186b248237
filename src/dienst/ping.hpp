#pragma once
// Latency to one target with the Windows ping tool: median reply time and loss.

#include "datensaetze/status.hpp"

#include <optional>
#include <string>
#include <string_view>

// 1 to 64 bytes of ASCII letters, digits, "-", "." and ":", not starting with "-"; the target
// becomes an argument of ping and must never read as a switch.
bool ziel_gueltig(std::string_view ziel);

// The result of ping's output for 5 requests; none when no line gave a reply time.
std::optional<Messung> ping_auswerten(std::string_view ausgabe);

std::optional<Messung> ping_messen(std::string ziel);
