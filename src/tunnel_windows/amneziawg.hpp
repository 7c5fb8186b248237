#pragma once
// Control of the AmneziaWG client: an outside program installs the tunnel service from a
// short-lived configuration file (amneziawg.exe) and reports the peer (awg.exe). Nothing here keeps
// state; the service serialises the calls under the lock of its state.

#include "datensaetze/tunnel_config.hpp"
#include "einstellungen/einstellungen.hpp" // DIENST_NAME
#include "grundlagen/ergebnis.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What awg.exe reports about the peer.
struct TunnelMesswerte {
    std::optional<std::uint64_t> handshake_vor_s;
    std::uint64_t empfangen = 0;
    std::uint64_t gesendet = 0;
    bool operator==(const TunnelMesswerte&) const = default;
};

// A stalled outside program is ended after this long, so it cannot hold the service's lock
// for ever; it then counts as failed.
inline constexpr int PROGRAMM_GRENZE_MS = 60000;

// The first existing of: <exe folder>/amneziawg/<name>, <exe folder>/<name>,
// %ProgramFiles%/AmneziaWG/<name>, %ProgramW6432%/AmneziaWG/<name>.
std::optional<std::string> programm_finden(std::string_view datei);

// Standard output on exit code 0; otherwise the trimmed error output (possibly empty), or the
// system's text when the program cannot be started. Both decoded with U+FFFD for bad bytes.
Ergebnis<std::string> programm_ausfuehren(const std::string& pfad,
                                          const std::vector<std::string>& argumente);

// The ProgramData folder: the variable's value, even when empty; where it is unset, the
// system's usual folder.
std::string programmdaten();

// %ProgramData%/VeltoVPN: the service's own folder, which holds the tunnel's configuration and
// goes with the uninstall.
std::string dienst_ordner();

// %ProgramData%/VeltoVPN/VeltoVPN.conf.
std::string config_pfad();

// The configuration file's text: CR LF lines, key " = " value.
std::string config_text(const TunnelConfig& c);

// True when a text value of the configuration holds a control character (below U+0020, U+007F).
bool config_hat_steuerzeichen(const TunnelConfig& c);

// Installs the tunnel from `c`; the file is deleted `wartezeit` after the install.
Ergebnis<void> tunnel_aufbauen(const TunnelConfig& c,
                               std::chrono::milliseconds wartezeit = std::chrono::seconds(2));

// Removes the tunnel service and the configuration file; reports nothing.
void tunnel_abbauen();

std::optional<TunnelMesswerte> tunnel_status();

// The peer of awg.exe's dump output, measured against `jetzt_s` (seconds since 1970).
std::optional<TunnelMesswerte> dump_lesen(std::string_view ausgabe, std::uint64_t jetzt_s);
