#pragma once
// Every job runs on a thread of its own that nobody joins.

#include "plattform/ergebnis.hpp"

#include <functional>

// Runs the body on a detached thread; error: the system's text when no thread could be started.
// Nothing thrown inside a job leaves its thread.
Ergebnis<void> faden_starten(std::function<void()> koerper);
