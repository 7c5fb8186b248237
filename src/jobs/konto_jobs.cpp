/*
 * Wraps each account job's body in a lambda and hands it to mit_fertig_starten, which runs it on a
 * detached thread. The lambdas own their arguments, because the caller may have returned before
 * the body runs.
 */
#include "jobs/konto_jobs.hpp"

#include "jobs/faden.hpp"
#include "konto/anmeldung.hpp"
#include "konto/geraete_jobkoerper.hpp"

void anmeldung_starten(Sender sender) {
    mit_fertig_starten(sender, [sender] { anmelden(sender); });
}

void geraete_abrufen_starten(std::string refresh_token, Sender sender) {
    // The sender is copied, not moved: mit_fertig_starten holds it by reference and reports a
    // failed start through it.
    mit_fertig_starten(sender, [refresh_token = std::move(refresh_token), sender] {
        geraete_abrufen(refresh_token, sender);
    });
}

void geraet_loeschen_starten(Daten kopie, std::string refresh_token, std::string geraet_id,
                             bool dieses_geraet, Sender sender) {
    // The body works on the Daten as handed over here; later changes in the window do not reach
    // it.
    mit_fertig_starten(sender, [kopie = std::move(kopie), refresh_token = std::move(refresh_token),
                                geraet_id = std::move(geraet_id), dieses_geraet, sender] {
        geraet_loeschen(kopie, refresh_token, geraet_id, dieses_geraet, sender);
    });
}

void abmelden_starten(std::optional<std::string> refresh_token, std::optional<Geraet> geraet,
                      Sender sender) {
    // Both optionals are passed on unchecked, so an absent token or device reaches the body as
    // such.
    mit_fertig_starten(sender,
                       [refresh_token = std::move(refresh_token), geraet = std::move(geraet),
                        sender] { abmelden(refresh_token, geraet, sender); });
}
