#pragma once
// The bodies of the device jobs of the settings page and of the sign-out. The window starts each
// on a thread of its own and sends its `Nachricht::Fertig` after it.

#include "datensaetze/daten.hpp"
#include "einstellungen/einstellungen.hpp"
#include "kanal/nachricht.hpp"

#include <optional>
#include <string>

void geraete_abrufen(std::string refresh_token, const Sender& sender,
                     const Einstellungen& e = Einstellungen::vom_build());

void geraet_loeschen(Daten kopie, std::string refresh_token, std::string geraet_id,
                     bool dieses_geraet, const Sender& sender,
                     const Einstellungen& e = Einstellungen::vom_build());

void abmelden(std::optional<std::string> refresh_token, std::optional<Geraet> geraet,
              const Sender& sender, const Einstellungen& e = Einstellungen::vom_build());
