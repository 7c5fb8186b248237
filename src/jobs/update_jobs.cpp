/*
 * Starts the updater's jobs directly through faden_starten, so no Nachricht::Fertig is added here.
 */
#include "jobs/update_jobs.hpp"

#include "jobs/faden.hpp"
#include "update/update_jobkoerper.hpp"

void update_pruefen_starten(Sender sender, Kontextgriff kontext) {
    (void)faden_starten([sender, kontext] { update_pruefen(sender, kontext); });
}

void update_installieren_starten(UpdateAngebot angebot, Sender sender, bool neu_verbinden) {
    // The lambda takes copies, which leaves the sender usable below when the start fails.
    if (!faden_starten([angebot, sender, neu_verbinden] {
            update_installieren(sender, angebot, neu_verbinden);
        }))
        sender.senden(Nachricht::UpdateStatus{std::nullopt});
}
