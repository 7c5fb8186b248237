#pragma once
// The window's jobs: status poll, connect, disconnect, latency measurement and setting up the
// service. Each runs on a thread of its own that nobody joins and reports only by messages; the
// `..._starten` functions start that thread, and when no thread can be started they send what
// the job would have ended with, so the window never stays busy.

#include "ipc/daten.hpp"
#include "ipc/einstellungen.hpp"
#include "kanal/nachricht.hpp"
#include "kanal/werkzeugkontext.hpp"
#include "konto/status_spiegel.hpp"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// One poll: asks the service for its status, mirrors it (absent on any error), asks for a
// repaint.
void status_einmal_abfragen(const StatusSpiegelGriff& spiegel, const Kontextgriff& kontext,
                            const Einstellungen& e = Einstellungen::vom_build());
// The poll thread's body: one poll, then a pause, for the life of the process.
[[noreturn]] void status_abfragen(StatusSpiegelGriff spiegel, Kontextgriff kontext,
                                  const Einstellungen& e = Einstellungen::vom_build());

void verbinden_ausfuehren(Daten daten, Sender sender,
                          const Einstellungen& e = Einstellungen::vom_build());
void trennen_anfordern(Sender sender, const Einstellungen& e = Einstellungen::vom_build());

// Targets: (server id, host) in server-list order.
using Messziele = std::vector<std::pair<std::string, std::string>>;
void latenzen_messen(Sender sender, Messziele ziele, Kontextgriff kontext,
                     const Einstellungen& e = Einstellungen::vom_build());

void dienst_einrichten(Sender sender);

// Thread starters for the window.
void status_abfrage_starten(StatusSpiegelGriff spiegel, Kontextgriff kontext);
void verbinden_starten(Daten daten, Sender sender);
void trennen_starten(Sender sender);
void latenzen_starten(Sender sender, Messziele ziele, Kontextgriff kontext);
void dienst_einrichten_starten(Sender sender);
void anmeldung_starten(Sender sender);
void geraete_abrufen_starten(std::string refresh_token, Sender sender);
void geraet_loeschen_starten(Daten kopie, std::string refresh_token, std::string geraet_id,
                             bool dieses_geraet, Sender sender);
void abmelden_starten(std::optional<std::string> refresh_token, std::optional<Geraet> geraet,
                      Sender sender);
