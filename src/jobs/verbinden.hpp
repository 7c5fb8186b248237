#pragma once
// The connect job as the window runs it: the account's connect (verbindung_herstellen), then
// Nachricht::Fertig.

#include "datensaetze/daten.hpp"
#include "einstellungen/einstellungen.hpp"
#include "kanal/nachricht.hpp"

void verbinden_ausfuehren(Daten daten, Sender sender,
                          const Einstellungen& e = Einstellungen::vom_build());

// Runs it on a thread of its own with the copy of the window's Daten taken at the click.
void verbinden_starten(Daten daten, Sender sender);
