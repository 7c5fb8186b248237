#pragma once
// What every fuzz target asserts: a record that reads writes back to text that reads again to
// the same record.

#include "datensaetze/json.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

inline std::string_view als_text(const std::uint8_t* daten, std::size_t groesse) {
    return {reinterpret_cast<const char*>(daten), groesse};
}

[[noreturn]] inline void abbruch(const char* was, std::string_view text) {
    std::fprintf(stderr, "%s: %.*s\n", was, static_cast<int>(text.size()), text.data());
    std::abort();
}

// `lesen` reads a record from text; `schreiben` writes it.
template <class T, class Lesen, class Schreiben>
void rundreise(const T& r, Lesen lesen, Schreiben schreiben) {
    std::string text = schreiben(r);
    std::optional<T> wieder = lesen(text);
    if (!wieder) abbruch("geschriebener Text liest nicht", text);
    if (!(*wieder == r)) abbruch("Rundreise ändert den Datensatz", text);
}

// A record from JSON text, both forms of the writer.
template <class T>
void rundreise_json(const T& r) {
    auto lesen = [](std::string_view t) { return json::aus_text<T>(t); };
    rundreise(r, lesen, [](const T& x) { return json::kompakt(x); });
    rundreise(r, lesen, [](const T& x) { return json::eingerueckt(x); });
}
