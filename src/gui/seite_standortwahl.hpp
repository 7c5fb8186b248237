#pragma once
// The location page: heading, the servers grouped by land, the choice.

#include "datensaetze/server.hpp"

#include <string>
#include <vector>

struct App;

void standortwahl_zeichnen(App& app);
// Lands in server-list order with neighbouring equal ones merged.
std::vector<std::string> laender(const std::vector<Server>& server);
