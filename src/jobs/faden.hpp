#pragma once
// Every job runs on a thread of its own that nobody joins.

#include "grundlagen/ergebnis.hpp"
#include "kanal/nachricht.hpp"

#include <functional>

// Runs the body on a detached thread; error: the system's text when no thread could be started.
// Nothing thrown inside a job leaves its thread.
Ergebnis<void> faden_starten(std::function<void()> koerper);

// For the jobs with a busy text: when their thread cannot start, the window still hears why
// and that nothing is running any more (Nachricht::Fehler, then Nachricht::Fertig).
void mit_fertig_starten(const Sender& sender, std::function<void()> koerper);
