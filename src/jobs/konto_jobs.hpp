#pragma once
// The account's jobs on threads of their own: sign-in, the device list, removing a device and
// signing out. Their bodies are the account's (konto/anmeldung.hpp, konto/geraete_jobkoerper.hpp);
// each ends with Nachricht::Fertig, also when its thread cannot start.

#include "datensaetze/daten.hpp"
#include "kanal/nachricht.hpp"

#include <optional>
#include <string>

void anmeldung_starten(Sender sender);
void geraete_abrufen_starten(std::string refresh_token, Sender sender);
void geraet_loeschen_starten(Daten kopie, std::string refresh_token, std::string geraet_id,
                             bool dieses_geraet, Sender sender);
void abmelden_starten(std::optional<std::string> refresh_token, std::optional<Geraet> geraet,
                      Sender sender);
