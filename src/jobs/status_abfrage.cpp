#include "jobs/status_abfrage.hpp"

#include "ipc/verbindung.hpp"

#include <thread>

void status_einmal_abfragen(const StatusSpiegelGriff& spiegel, const Kontextgriff& kontext,
                            const Einstellungen& e) {
    auto status = anfrage_senden(Anfrage{Anfrage::Status{}}, e);
    status_spiegel_setzen(spiegel,
                          status ? std::optional<Status>(std::move(*status)) : std::nullopt);
    if (kontext) kontext->neu_zeichnen();
}

void status_abfragen(StatusSpiegelGriff spiegel, Kontextgriff kontext, const Einstellungen& e) {
    // The next poll follows a second after the last one ended, so a slow answer stretches the
    // period instead of piling up requests.
    while (true) {
        status_einmal_abfragen(spiegel, kontext, e);
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}
