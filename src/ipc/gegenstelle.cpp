#include "ipc/gegenstelle.hpp"

#include "einstellungen/einstellungen.hpp"

#include <algorithm>

namespace {

// At least one entry is `gemeint`, and each of those has a trusted owner.
template <class Eintrag, class Gemeint>
bool alle_vertraut(const std::vector<Eintrag>& tabelle, Gemeint gemeint,
                   const std::vector<std::uint64_t>& vertraut) {
    bool gefunden = false;
    for (const auto& e : tabelle) {
        if (!gemeint(e)) continue;
        if (std::find(vertraut.begin(), vertraut.end(), e.besitzer) == vertraut.end()) return false;
        gefunden = true;
    }
    return gefunden;
}

} // namespace

bool lauscher_vertraut(const std::vector<plattform::Lauschsocket>& tabelle,
                       plattform::Endpunkt4 ort, const std::vector<std::uint64_t>& vertraut) {
    return alle_vertraut(
        tabelle, [&](const plattform::Lauschsocket& l) { return l.ort == ort; }, vertraut);
}

bool verbindung_vertraut(const std::vector<plattform::Verbindungseintrag>& tabelle,
                         plattform::Endpunkt4 ort, plattform::Endpunkt4 fenster,
                         const std::vector<std::uint64_t>& vertraut) {
    return alle_vertraut(
        tabelle,
        [&](const plattform::Verbindungseintrag& v) { return v.lokal == ort && v.fern == fenster; },
        vertraut);
}

Ergebnis<void> gegenstelle_pruefen(plattform::SocketNummer verbindung) {
    const Fehler fremd = fehler("Dienst nicht erreichbar");
    auto ort = plattform::gegenstelle(verbindung);
    auto fenster = plattform::eigenes_ende(verbindung);
    auto vertraut = plattform::dienst_besitzer(DIENST_NAME);
    if (!ort || !fenster || !vertraut) return fremd;
    // The listener before the connection: an end not yet accepted names no acceptor (the
    // kernel may even name root for it), but it waits in a listener that was there when the
    // window connected, and so when this table was read, since closing a listener resets the
    // connections waiting in it.
    auto lauscher = plattform::tcp_lauschsockets();
    if (!lauscher || !lauscher_vertraut(*lauscher, *ort, *vertraut)) return fremd;
    auto gegenueber = plattform::tcp_verbindung(*ort, *fenster);
    if (!gegenueber || !verbindung_vertraut(*gegenueber, *ort, *fenster, *vertraut)) return fremd;
    return {};
}
