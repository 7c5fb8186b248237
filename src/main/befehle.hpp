#pragma once
// The command line: the first argument chooses the window, the service or a short task.

#include <optional>
#include <string_view>

inline constexpr const char* DIENST_ANZEIGENAME = "VeltoVPN-Dienst";
inline constexpr const char* DIENST_BESCHREIBUNG =
    "Baut den VeltoVPN-Tunnel auf. Speichert keine Verbindungsdaten.";

// Runs what the first argument asks for (absent: no argument, or one that is not valid
// Unicode) and gives the exit code.
int befehl_ausfuehren(std::optional<std::string_view> erstes);

void version_ausgeben();
void aufraeumen();
void deinstallieren();
void dienst_installieren();
