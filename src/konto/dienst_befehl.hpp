#pragma once
// The PowerShell command that starts this program elevated to install the service.

#include <string>
#include <string_view>

std::string dienst_befehl(std::string_view programm_pfad);
