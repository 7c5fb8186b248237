#pragma once
// Connecting the VPN, the connect job's account work: token, server list, this device's
// registration, then "verbinden" to the service.

#include "datensaetze/daten.hpp"
#include "einstellungen/einstellungen.hpp"
#include "kanal/nachricht.hpp"
#include "konto/geraeteschluessel.hpp"

// Sends `Nachricht::Abgemeldet`, `Nachricht::Fehler` and `Nachricht::Daten` as the steps go;
// never `Nachricht::Fertig` (the caller's).
void verbindung_herstellen(Daten snapshot, const Sender& sender,
                           const Einstellungen& e = Einstellungen::vom_build(),
                           const Zufallsquelle& zufall = system_zufall());
