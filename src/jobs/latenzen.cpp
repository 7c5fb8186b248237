#include "jobs/latenzen.hpp"

#include "ipc/verbindung.hpp"

void latenzen_messen(Sender sender, Messziele ziele, Kontextgriff kontext, const Einstellungen& e) {
    Anfrage::Messen messen;
    for (const auto& [id, host] : ziele)
        messen.ziele.push_back(host);
    auto status = anfrage_senden(Anfrage{std::move(messen)}, e);
    // The service measures a limited number of targets; a shorter answer cannot be matched to
    // the servers and is dropped.
    if (!status || status->messung.size() != ziele.size()) return;
    decltype(Nachricht::Latenzen::werte) latenzen;
    for (std::size_t i = 0; i < ziele.size(); ++i)
        latenzen[ziele[i].first] = status->messung[i];
    sender.senden(Nachricht::Latenzen{std::move(latenzen)});
    if (kontext) kontext->neu_zeichnen();
}
