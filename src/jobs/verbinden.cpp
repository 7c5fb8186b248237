/*
 * Runs the account's connect on a detached thread that owns its data.
 */
#include "jobs/verbinden.hpp"

#include "jobs/faden.hpp"
#include "kanal/fertig_meldung.hpp"
#include "konto/vpn_verbinden.hpp"

void verbinden_ausfuehren(Daten daten, Sender sender, const Einstellungen& e) {
    FertigMeldung fertig(sender);
    verbindung_herstellen(std::move(daten), sender, e);
}

void verbinden_starten(Daten daten, Sender sender) {
    // The captured daten is const inside the lambda, so the call copies it.
    mit_fertig_starten(sender,
                       [daten = std::move(daten), sender] { verbinden_ausfuehren(daten, sender); });
}
