#pragma once
// The bodies of the updater's two jobs. The window starts each on a thread of its own; they reach
// it only through their messages.

#include "datensaetze/manifest.hpp"
#include "einstellungen/einstellungen.hpp"
#include "kanal/nachricht.hpp"
#include "kanal/werkzeugkontext.hpp"

// Looks for a correctly signed newer version; sends one Nachricht::UpdateVerfuegbar (with the
// offer or with nothing) and asks for a repaint. Any failure ends it silently.
void update_pruefen(Sender sender, Kontextgriff kontext,
                    const Einstellungen& e = Einstellungen::vom_build());

// Downloads and checks the offered installer and hands over to it: on success the process ends
// with exit code 0 and the call never returns. On failure sends Nachricht::Fehler, then
// Nachricht::UpdateStatus with nothing, and returns.
void update_installieren(Sender sender, UpdateAngebot angebot, bool wieder_verbinden,
                         const Einstellungen& e = Einstellungen::vom_build());
