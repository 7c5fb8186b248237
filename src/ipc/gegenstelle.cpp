#include "ipc/gegenstelle.hpp"

#include "einstellungen/einstellungen.hpp"

#include <algorithm>

bool lauscher_vertraut(const std::vector<plattform::Lauschsocket>& tabelle,
                       plattform::Endpunkt4 ort, const std::vector<std::uint64_t>& vertraut) {
    bool gefunden = false;
    for (const auto& l : tabelle) {
        if (l.ort != ort) continue;
        if (std::find(vertraut.begin(), vertraut.end(), l.besitzer) == vertraut.end()) return false;
        gefunden = true;
    }
    return gefunden;
}

Ergebnis<void> gegenstelle_pruefen(plattform::SocketNummer verbindung) {
    auto ort = plattform::gegenstelle(verbindung);
    auto tabelle = plattform::tcp_lauschsockets();
    auto vertraut = plattform::dienst_besitzer(DIENST_NAME);
    if (!ort || !tabelle || !vertraut || !lauscher_vertraut(*tabelle, *ort, *vertraut))
        return fehler("Dienst nicht erreichbar");
    return {};
}
