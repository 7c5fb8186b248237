// Starts each window job on a thread of its own that nobody joins.
#include "konto/anmeldung.hpp"
#include "konto/faden.hpp"
#include "konto/fensterjobs.hpp"
#include "konto/geraete_jobs.hpp"
#include "plattform/plattform.hpp"

namespace {

// For the jobs with a busy text: when their thread cannot start, the window still hears why
// and that nothing is running any more.
void mit_fertig_starten(const Sender& sender, std::function<void()> koerper) {
    // Success only says that the thread exists; how the job itself ends is not visible here.
    auto r = faden_starten(std::move(koerper));
    if (r) return;
    // The reason goes out before `Fertig`, so the error is already queued when the busy state
    // ends.
    sender.senden(Nachricht::Fehler{r.fehler()});
    sender.senden(Nachricht::Fertig{});
}

} // namespace

// The poll has no busy text to clear, so a failed start is dropped; the mirror then gets no
// updates from this job.
void status_abfrage_starten(StatusSpiegelGriff spiegel, Kontextgriff kontext) {
    (void)faden_starten([spiegel, kontext] { status_abfragen(spiegel, kontext); });
}

void verbinden_starten(Daten daten, Sender sender) {
    // The body may run after this function has returned, so it owns its values; a reference to
    // `daten` would dangle. The closure is not mutable, which makes the captured Daten const, and
    // the job's by-value parameter gets a copy.
    mit_fertig_starten(sender,
                       [daten = std::move(daten), sender] { verbinden_ausfuehren(daten, sender); });
}

void trennen_starten(Sender sender) {
    mit_fertig_starten(sender, [sender] { trennen_anfordern(sender); });
}

// A failed start is dropped just as the job itself sends nothing when it gets no usable answer.
void latenzen_starten(Sender sender, Messziele ziele, Kontextgriff kontext) {
    (void)faden_starten(
        [sender, ziele = std::move(ziele), kontext] { latenzen_messen(sender, ziele, kontext); });
}

void dienst_einrichten_starten(Sender sender) {
    mit_fertig_starten(sender, [sender] { dienst_einrichten(sender); });
}

void anmeldung_starten(Sender sender) {
    mit_fertig_starten(sender, [sender] { anmelden(sender); });
}

void geraete_abrufen_starten(std::string refresh_token, Sender sender) {
    mit_fertig_starten(sender, [refresh_token = std::move(refresh_token), sender] {
        geraete_abrufen(refresh_token, sender);
    });
}

void geraet_loeschen_starten(Daten kopie, std::string refresh_token, std::string geraet_id,
                             bool dieses_geraet, Sender sender) {
    mit_fertig_starten(sender, [kopie = std::move(kopie), refresh_token = std::move(refresh_token),
                                geraet_id = std::move(geraet_id), dieses_geraet, sender] {
        // `refresh_token` and `geraet_id` are both strings, so the compiler would not notice them
        // swapped.
        geraet_loeschen(kopie, refresh_token, geraet_id, dieses_geraet, sender);
    });
}

void abmelden_starten(std::optional<std::string> refresh_token, std::optional<Geraet> geraet,
                      Sender sender) {
    // Both optionals may be empty: the job then still asks for the disconnect and reports
    // `Abgemeldet`.
    mit_fertig_starten(sender,
                       [refresh_token = std::move(refresh_token), geraet = std::move(geraet),
                        sender] { abmelden(refresh_token, geraet, sender); });
}
