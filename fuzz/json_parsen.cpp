// The strict parse on any bytes: no crash, no unbounded depth; a parsed value written back parses
// to the same tree; records read from the parsed value survive writing.
#include "datensaetze/server.hpp"
#include "datensaetze/status.hpp"
#include "pruefen.hpp"

#include <string>

namespace {

// Every other number (negative, fraction, exponent, beyond 64 bits) stands as one fraction.
void wert_schreiben(json::Schreiber& s, const json::Wert& w) {
    using A = json::Wert::Art;
    switch (w.art) {
    case A::Null:
        s.null();
        break;
    case A::Bool:
        s.wert(w.b);
        break;
    case A::Zahl:
        s.wert(w.zahl);
        break;
    case A::AndereZahl:
        // The fraction parses back as AndereZahl, so the kind survives although the number does
        // not; gleich accepts that.
        s.roh("0.5");
        break;
    case A::Text:
        s.wert(w.text);
        break;
    case A::Liste:
        s.liste_anfang();
        // Recurses once per nesting level, so the depth is bounded only by what json::parsen
        // accepted.
        for (const auto& e : w.liste)
            wert_schreiben(s, e);
        s.liste_ende();
        break;
    case A::Objekt:
        s.objekt_anfang();
        for (const auto& [k, v] : w.objekt) {
            s.schluessel(k);
            wert_schreiben(s, v);
        }
        s.objekt_ende();
        break;
    }
}

// Compares by position: objects with the same members in a different order are unequal, so the
// round trip must also keep their order.
bool gleich(const json::Wert& a, const json::Wert& b) {
    using A = json::Wert::Art;
    if (a.art != b.art) return false;
    switch (a.art) {
    // The kind alone decides here: -3 was written as 0.5, so comparing numbers would report a
    // false difference.
    case A::Null:
    case A::AndereZahl:
        return true;
    case A::Bool:
        return a.b == b.b;
    case A::Zahl:
        return a.zahl == b.zahl;
    case A::Text:
        return a.text == b.text;
    case A::Liste:
        // Equal sizes are checked first because the loop indexes both lists with the same i.
        if (a.liste.size() != b.liste.size()) return false;
        for (size_t i = 0; i < a.liste.size(); ++i)
            if (!gleich(a.liste[i], b.liste[i])) return false;
        return true;
    case A::Objekt:
        if (a.objekt.size() != b.objekt.size()) return false;
        for (size_t i = 0; i < a.objekt.size(); ++i)
            if (a.objekt[i].first != b.objekt[i].first ||
                !gleich(a.objekt[i].second, b.objekt[i].second))
                return false;
        return true;
    }
    return false;
}

// T cannot be deduced and must be named in the call. A tree that does not fit T is no error; only
// a record that was read has to survive writing.
template <class T>
void aus_wert_pruefen(const json::Wert& w) {
    if (auto r = json::aus_wert<T>(w)) rundreise_json(*r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    std::string_view text = als_text(daten, groesse);
    auto w = json::parsen(text);
    // Refusing the input is a valid outcome; the checks below concern accepted text.
    if (!w) return 0;
    // Runs the round trip with two indent settings, since both outputs must parse to the same
    // tree.
    for (int einzug : {-1, 2}) {
        json::Schreiber s(einzug);
        wert_schreiben(s, *w);
        auto wieder = json::parsen(s.text());
        // abbruch does not return, so wieder holds a value in the comparison that follows.
        if (!wieder) abbruch("geschriebener Wert parst nicht", s.text());
        if (!gleich(*w, *wieder)) abbruch("Rundreise ändert den Wert", s.text());
    }
    aus_wert_pruefen<GeraetInfo>(*w);
    aus_wert_pruefen<Tarnung>(*w);
    aus_wert_pruefen<Server>(*w);
    aus_wert_pruefen<Status>(*w);
    return 0;
}
