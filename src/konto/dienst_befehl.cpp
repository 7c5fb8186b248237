/*
 * Builds the elevated install command; `-Wait` keeps PowerShell running until the started
 * installer has exited.
 */
#include "konto/dienst_befehl.hpp"

#include "plattform/powershell.hpp"

std::string dienst_befehl(std::string_view programm_pfad) {
    return "Start-Process -FilePath '" + hochkommas_verdoppeln(programm_pfad) +
           "' -ArgumentList '--dienst-installieren' -Verb RunAs -Wait -WindowStyle Hidden";
}
