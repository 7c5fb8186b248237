#pragma once
// The latency job: the service measures the servers' hosts; the window gets the values by
// server id. Every failure is silent, and the job has no busy text.

#include "einstellungen/einstellungen.hpp"
#include "kanal/nachricht.hpp"
#include "kanal/werkzeugkontext.hpp"

#include <string>
#include <utility>
#include <vector>

// Targets: (server id, host) in server-list order.
using Messziele = std::vector<std::pair<std::string, std::string>>;

// Nachricht::Latenzen and a repaint when the answer has one entry per target; else nothing.
void latenzen_messen(Sender sender, Messziele ziele, Kontextgriff kontext,
                     const Einstellungen& e = Einstellungen::vom_build());
