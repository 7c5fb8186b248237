/*
 * Sends the disconnect request and reports only a failure; the status in a successful reply is
 * dropped.
 */
#include "jobs/trennen.hpp"

#include "ipc/verbindung.hpp"

void trennen_anfordern(Sender sender, const Einstellungen& e) {
    if (auto r = anfrage_senden(Anfrage{Anfrage::Trennen{}}, e); !r)
        sender.senden(Nachricht::Fehler{r.fehler()});
}
