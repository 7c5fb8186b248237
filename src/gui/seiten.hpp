#pragma once
// The four pages shown while signed in, and what they share: the chosen server.

#include "gui/farbe.hpp"
#include "ipc/server.hpp"
#include "ipc/status.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct App;
struct UpdateAngebot;
struct Daten;

// The server named by server_id, else the first of the list, else none.
std::optional<Server> gewaehlter_server(const Daten& daten);

// Byte counts as the details grid shows them: kB up to a million, MB up to a billion, then GB.
std::string datenmenge_formatieren(std::uint64_t n);

void startseite_zeichnen(App& app);
void dienstkasten_zeichnen(App& app);
void statusfeld_zeichnen(Zustand zustand, const std::optional<Server>& server);
void verbindungsdaten_zeichnen(std::uint64_t empfangen, std::uint64_t gesendet,
                               const std::optional<std::string>& endpoint);
void statusfehler_zeichnen(const std::string& fehler);

// The location page: heading, the servers grouped by land, the choice.
void standortwahl_zeichnen(App& app);
// Lands in server-list order with neighbouring equal ones merged.
std::vector<std::string> laender(const std::vector<Server>& server);

void einstellungen_zeichnen(App& app);

void updateseite_zeichnen(const UpdateAngebot& angebot, App& app);
