#pragma once
// Setting up the service: PowerShell starts this program elevated with --dienst-installieren.

#include "kanal/nachricht.hpp"

#include <string>
#include <string_view>

// The PowerShell command that starts the program at this path elevated to install the service.
std::string dienst_befehl(std::string_view programm_pfad);

// Nachricht::Fehler when the program's path or PowerShell fails.
void dienst_einrichten(Sender sender);
