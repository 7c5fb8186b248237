#include "jobs/trennen.hpp"

#include "ipc/verbindung.hpp"
#include "jobs/faden.hpp"
#include "kanal/fertig_meldung.hpp"

void trennen_anfordern(Sender sender, const Einstellungen& e) {
    FertigMeldung fertig(sender);
    if (auto r = anfrage_senden(Anfrage{Anfrage::Trennen{}}, e); !r)
        sender.senden(Nachricht::Fehler{r.fehler()});
}

void trennen_starten(Sender sender) {
    mit_fertig_starten(sender, [sender] { trennen_anfordern(sender); });
}
