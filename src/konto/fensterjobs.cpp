#include "konto/fensterjobs.hpp"

#include "ipc/verbindung.hpp"
#include "kanal/fertig_meldung.hpp"
#include "konto/dienst_befehl.hpp"
#include "konto/verbindung_job.hpp"
#include "plattform/plattform.hpp"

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

void verbinden_ausfuehren(Daten daten, Sender sender, const Einstellungen& e) {
    FertigMeldung fertig(sender);
    verbindung_herstellen(std::move(daten), sender, e);
}

void trennen_anfordern(Sender sender, const Einstellungen& e) {
    FertigMeldung fertig(sender);
    if (auto r = anfrage_senden(Anfrage{Anfrage::Trennen{}}, e); !r)
        sender.senden(Nachricht::Fehler{r.fehler()});
}

void latenzen_messen(Sender sender, Messziele ziele, Kontextgriff kontext, const Einstellungen& e) {
    Anfrage::Messen messen;
    for (const auto& [id, host] : ziele)
        messen.ziele.push_back(host);
    auto status = anfrage_senden(Anfrage{std::move(messen)}, e);
    // The service measures a limited number of targets; a shorter answer cannot be matched to
    // the servers and is dropped.
    if (!status || status->messung.size() != ziele.size()) return;
    decltype(Nachricht::Latenzen::werte) latenzen;
    for (std::size_t i = 0; i < ziele.size(); ++i) {
        const auto& m = status->messung[i];
        latenzen[ziele[i].first] = m ? std::optional(std::pair(m->ms, m->verlust)) : std::nullopt;
    }
    sender.senden(Nachricht::Latenzen{std::move(latenzen)});
    if (kontext) kontext->neu_zeichnen();
}

void dienst_einrichten(Sender sender) {
    FertigMeldung fertig(sender);
    auto pfad = plattform::programm_pfad();
    if (!pfad) {
        sender.senden(Nachricht::Fehler{plattform::letzter_systemfehler()});
        return;
    }
    auto r =
        plattform::prozess_ausfuehren("powershell.exe", {"-NoProfile", "-WindowStyle", "Hidden",
                                                         "-Command", dienst_befehl(*pfad)});
    // The exit code says nothing useful: a declined elevation prompt is not an error here, and
    // whether the service runs shows in the next polls.
    if (!r) sender.senden(Nachricht::Fehler{r.fehler()});
}
