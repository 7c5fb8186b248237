#pragma once
// The updater's jobs on threads of their own; their bodies are the updater's
// (update/update_jobkoerper.hpp).

#include "datensaetze/manifest.hpp"
#include "kanal/nachricht.hpp"
#include "kanal/werkzeugkontext.hpp"

// Without its thread the check simply finds nothing this time.
void update_pruefen_starten(Sender sender, Kontextgriff kontext);

// Without its thread the installation never reports, so Nachricht::UpdateStatus with nothing
// gives the page its button back.
void update_installieren_starten(UpdateAngebot angebot, Sender sender, bool neu_verbinden);
