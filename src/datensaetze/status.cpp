#include "datensaetze/status.hpp"

namespace {
constexpr const char* NAMEN[] = {"getrennt", "verbinde", "verbunden", "gesperrt"};

bool name_lesen(std::string_view name, Zustand& ziel) {
    for (int i = 0; i < 4; ++i) {
        if (name == NAMEN[i]) {
            ziel = static_cast<Zustand>(i);
            return true;
        }
    }
    return false;
}
} // namespace

const char* zustand_name(Zustand z) {
    return NAMEN[static_cast<int>(z) & 3];
}

// A named state: its name as a string, or an object whose only key is the name, holding null.
bool lesen(const json::Wert& w, Zustand& ziel, json::Modus m) {
    if (w.art == json::Wert::Art::Text) return name_lesen(w.text, ziel);
    if (w.art != json::Wert::Art::Objekt || w.objekt.empty()) return false;
    // In a parsed reply a repeated key is one key holding its last value.
    const auto& [name, wert] = w.objekt.back();
    bool ein_schluessel = w.objekt.size() == 1;
    if (m == json::Modus::Geparst) {
        ein_schluessel = true;
        for (const auto& e : w.objekt)
            ein_schluessel = ein_schluessel && e.first == name;
    }
    return ein_schluessel && wert.ist_null() && name_lesen(name, ziel);
}

void schreiben(json::Schreiber& s, Zustand z) {
    s.wert(zustand_name(z));
}

bool lesen(const json::Wert& w, Messung& ziel, json::Modus m) {
    if (w.art != json::Wert::Art::Liste || w.liste.size() != 2) return false;
    return json::lesen(w.liste[0], ziel.ms, m) && json::lesen(w.liste[1], ziel.verlust, m);
}

void schreiben(json::Schreiber& s, const Messung& m) {
    s.liste_anfang();
    s.wert(m.ms);
    s.wert(m.verlust);
    s.liste_ende();
}

std::string status_schreiben(const Status& s) {
    return json::kompakt(s);
}

std::optional<Status> status_lesen(std::string_view zeile) {
    return json::aus_text<Status>(zeile);
}
