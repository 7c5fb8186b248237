#pragma once
// The status poll: asks the service for its status once a second and leaves the latest answer
// in the mirror the pages read.

#include "einstellungen/einstellungen.hpp"
#include "jobs/status_spiegel.hpp"
#include "kanal/werkzeugkontext.hpp"

// One poll: asks the service for its status, mirrors it (absent on any error), asks for a
// repaint.
void status_einmal_abfragen(const StatusSpiegelGriff& spiegel, const Kontextgriff& kontext,
                            const Einstellungen& e = Einstellungen::vom_build());
// The poll thread's body: one poll, then a pause, for the life of the process.
[[noreturn]] void status_abfragen(StatusSpiegelGriff spiegel, Kontextgriff kontext,
                                  const Einstellungen& e = Einstellungen::vom_build());
