#pragma once
// The disconnect job: asks the service to take the tunnel down; the status poll shows the rest.

#include "einstellungen/einstellungen.hpp"
#include "kanal/nachricht.hpp"

// Nachricht::Fehler with the connection's text when the request fails.
void trennen_anfordern(Sender sender, const Einstellungen& e = Einstellungen::vom_build());
