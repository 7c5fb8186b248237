/*
 * Turns a request into one line of compact JSON and back. Both directions share the json_felder
 * overloads, so a command's fields are named once, and BEFEHLE ties each command's name to its
 * alternative in the variant. Reading parses the line, finds the command name in the object or
 * array form, and hands the fields to the reader chosen by nach_name; any failure gives an absent
 * result.
 */
#include "datensaetze/anfrage.hpp"

#include <array>

namespace {

using json::Modus;
using json::Wert;

// The fields of each command, in order; read with the common record rules.
auto json_felder(const Anfrage::Verbinden*) {
    return std::tuple{json::pflicht("config", &Anfrage::Verbinden::config)};
}
auto json_felder(const Anfrage::Aktualisieren*) {
    using A = Anfrage::Aktualisieren;
    return std::tuple{json::pflicht("manifest", &A::manifest), json::pflicht("sig", &A::sig),
                      json::pflicht("pfad", &A::pfad)};
}
auto json_felder(const Anfrage::Messen*) {
    return std::tuple{json::pflicht("ziele", &Anfrage::Messen::ziele)};
}
std::tuple<> json_felder(const Anfrage::Trennen*) {
    return {};
}
std::tuple<> json_felder(const Anfrage::Status*) {
    return {};
}

// Position is meaning: entry i names alternative i of Anfrage::befehl, because writing indexes by
// befehl.index() and nach_name passes the same number to befehl_lesen. Reordering one side alone
// would swap commands.
constexpr std::array<const char*, 5> BEFEHLE = {"verbinden", "trennen", "status", "aktualisieren",
                                                "messen"};

template <size_t I>
std::optional<Anfrage> befehl_lesen(const Wert& felder) {
    using V = std::variant_alternative_t<I, decltype(Anfrage::befehl)>;
    V v{};
    // The null pointer only selects the json_felder overload by type and is never dereferenced.
    // Modus::Text makes a repeated field fail.
    if (!json::datensatz_lesen(felder, v, json_felder(static_cast<const V*>(nullptr)), Modus::Text))
        return std::nullopt;
    return Anfrage{std::move(v)};
}

std::optional<Anfrage> nach_name(std::string_view name, const Wert& felder) {
    if (name == BEFEHLE[0]) return befehl_lesen<0>(felder);
    if (name == BEFEHLE[1]) return befehl_lesen<1>(felder);
    if (name == BEFEHLE[2]) return befehl_lesen<2>(felder);
    if (name == BEFEHLE[3]) return befehl_lesen<3>(felder);
    if (name == BEFEHLE[4]) return befehl_lesen<4>(felder);
    return std::nullopt;
}

} // namespace

std::string anfrage_schreiben(const Anfrage& a) {
    json::Schreiber s;
    s.objekt_anfang();
    s.schluessel("befehl");
    s.wert(BEFEHLE[a.befehl.index()]);
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            std::apply(
                [&](const auto&... f) {
                    ((s.schluessel(f.name), json::schreiben(s, v.*(f.ziel))), ...);
                },
                json_felder(static_cast<const V*>(nullptr)));
        },
        a.befehl);
    s.objekt_ende();
    return std::move(s.text());
}

std::optional<Anfrage> anfrage_lesen(std::string_view zeile) {
    auto w = json::parsen(zeile);
    if (!w) return std::nullopt;
    if (w->art == Wert::Art::Objekt) {
        // "befehl" exactly once, anywhere; the rest are the command's fields.
        const Wert* befehl = nullptr;
        for (const auto& [k, v] : w->objekt) {
            if (k != "befehl") continue;
            if (befehl) return std::nullopt;
            befehl = &v;
        }
        if (!befehl || befehl->art != Wert::Art::Text) return std::nullopt;
        // The whole object goes on, "befehl" included, since the record reader skips keys it
        // doesn't know.
        return nach_name(befehl->text, *w);
    }
    if (w->art == Wert::Art::Liste) {
        if (w->liste.empty() || w->liste[0].art != Wert::Art::Text) return std::nullopt;
        Wert rest;
        rest.art = Wert::Art::Liste;
        // Elements from the second on become the positional fields, so ["messen", ["a"]] leaves
        // [["a"]]. Element 0 is not moved from; its text is still needed below. Surplus elements
        // fail: ["trennen", 1] has one value for zero fields.
        rest.liste.assign(std::make_move_iterator(w->liste.begin() + 1),
                          std::make_move_iterator(w->liste.end()));
        return nach_name(w->liste[0].text, rest);
    }
    return std::nullopt;
}
