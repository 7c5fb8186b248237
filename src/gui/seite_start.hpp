#pragma once
// The start page: the emblem with the state, the connection's details, the location row and the
// main button; without a service, the box that sets it up.

#include "datensaetze/server.hpp"
#include "datensaetze/status.hpp"

#include <cstdint>
#include <optional>
#include <string>

struct App;

// Byte counts as the details grid shows them: kB up to a million, MB up to a billion, then GB.
std::string datenmenge_formatieren(std::uint64_t n);

void startseite_zeichnen(App& app);
void dienstkasten_zeichnen(App& app);
void statusfeld_zeichnen(Zustand zustand, const Server* server);
void verbindungsdaten_zeichnen(std::uint64_t empfangen, std::uint64_t gesendet,
                               const std::optional<std::string>& endpoint);
void statusfehler_zeichnen(const std::string& fehler);
