#pragma once
// Every job runs on a thread of its own that nobody joins.

#include "grundlagen/ergebnis.hpp"
#include "kanal/fertig_meldung.hpp"
#include "kanal/nachricht.hpp"

#include <functional>
#include <utility>

// Runs the body on a detached thread; error: the system's text when no thread could be started.
// Nothing thrown inside a job leaves its thread.
Ergebnis<void> faden_starten(std::function<void()> koerper);

// For the jobs with a busy text: runs the body on a thread of its own and then sends
// Nachricht::Fertig (mit_fertig). When the thread cannot start, the window still hears why and
// that nothing is running any more (Nachricht::Fehler, then Nachricht::Fertig).
template <class Koerper>
void mit_fertig_starten(const Sender& sender, Koerper koerper) {
    auto r = faden_starten([sender, koerper = std::move(koerper)] { mit_fertig(sender, koerper); });
    if (r) return;
    sender.senden(Nachricht::Fehler{r.fehler()});
    sender.senden(Nachricht::Fertig{});
}
