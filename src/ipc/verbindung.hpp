#pragma once
// The local connection between window and service: one TCP connection on the loopback address
// per request. The client sends the marker line "VELTOVPN/1" and one request line; the service
// answers with one status line and closes.

#include "datensaetze/anfrage.hpp"
#include "datensaetze/status.hpp"
#include "einstellungen/einstellungen.hpp"
#include "grundlagen/ergebnis.hpp"
#include "plattform/netz.hpp"

#include <cstddef>
#include <functional>
#include <optional>

inline constexpr const char* MARKER = "VELTOVPN/1";

// Longest marker or request line the service reads, line feed included.
inline constexpr std::size_t ZEILE_MAX = 16384;

// Longest reply line the client reads. A status holds at most 32 measurements, an endpoint
// from a request line and an error text; a mebibyte holds all of it with room to spare.
inline constexpr std::size_t ANTWORT_MAX = 1 << 20;

struct Clientgrenzen {
    int verbinden_ms = 2000;
    int empfangen_ms = 40000;
};

// Sends one request to the service and returns its reply, or "Dienst nicht erreichbar",
// "Ungültige Antwort vom Dienst" or the system's text.
Ergebnis<Status> anfrage_senden(const Anfrage& anfrage,
                                const Einstellungen& e = Einstellungen::vom_build(),
                                Clientgrenzen grenzen = {});

// The service's handling of one request: the reply, or none (the connection is then closed
// without an answer).
using Anfragebearbeiter = std::function<std::optional<Status>(Anfrage)>;

// Serves one accepted connection: marker, request, handling, reply, close. The marker line and
// the request line must each have arrived within `zeilenfrist_ms` of their start. Every fault
// before the handling closes the connection without a reply.
void verbindung_bedienen(plattform::Socket verbindung, const Anfragebearbeiter& bearbeiten,
                         int zeilenfrist_ms = 5000);
