#pragma once
// The window's check of its peer on the local connection: before anything is sent, both the
// listener it reached and the other end of this very connection must belong to the service.
// Any local process can listen on the loopback port while the service is not running; it must
// never see a request, least of all a connect with the device's private key. Nor can it accept
// a connection and then hand the port to a listener the window trusts.

#include "grundlagen/ergebnis.hpp"
#include "plattform/gegenstelle.hpp"

#include <cstdint>
#include <vector>

// Whether the listener at `ort` is the service's: there is a listening entry for exactly this
// address and port, and every such entry has one of the `vertraut` owners. A listener on the
// wildcard address or on IPv6 also takes connections to the loopback address, but it is never
// the service's, so no exact entry means a stranger.
bool lauscher_vertraut(const std::vector<plattform::Lauschsocket>& tabelle,
                       plattform::Endpunkt4 ort, const std::vector<std::uint64_t>& vertraut);

// Whether the other end of the window's connection is the service's: there is an entry whose
// own end is `ort` (where the window connected) and whose other end is `fenster` (the window's
// own end), and every such entry has one of the `vertraut` owners. An accepted connection stays
// its acceptor's, whoever listens on the port later.
bool verbindung_vertraut(const std::vector<plattform::Verbindungseintrag>& tabelle,
                         plattform::Endpunkt4 ort, plattform::Endpunkt4 fenster,
                         const std::vector<std::uint64_t>& vertraut);

// The check of a freshly connected socket against the system's tables; error "Dienst nicht
// erreichbar" for a stranger and whenever the tables cannot be read.
Ergebnis<void> gegenstelle_pruefen(plattform::SocketNummer verbindung);
