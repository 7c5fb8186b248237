/*
 * Binds the shared JSON readers to the server and device records: text goes through aus_text,
 * already parsed values through aus_wert, which differ in how they treat repeated keys.
 */
#include "datensaetze/server.hpp"

std::optional<std::optional<Geraet>> geraet_lesen(std::string_view text) {
    // The outer optional is absent on failure, the inner one for JSON null.
    return json::aus_text<std::optional<Geraet>>(text);
}

std::optional<std::vector<Server>> server_lesen(std::string_view text) {
    return json::aus_text<std::vector<Server>>(text);
}

std::optional<Tarnung> tarnung_lesen(std::string_view text) {
    return json::aus_text<Tarnung>(text);
}

std::optional<GeraetInfo> geraet_info_lesen(const json::Wert& w) {
    return json::aus_wert<GeraetInfo>(w);
}

std::optional<Tarnung> tarnung_aus_wert(const json::Wert& w) {
    return json::aus_wert<Tarnung>(w);
}

std::optional<Server> server_aus_wert(const json::Wert& w) {
    return json::aus_wert<Server>(w);
}
