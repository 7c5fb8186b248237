/*
 * Holds the values that go out as JSON in a reply and come back from it. Status lists its keys in
 * json_felder, while Zustand and Messung have their own lesen and schreiben overloads, one being a
 * bare name and the other a two-element list. status_schreiben and status_lesen convert a whole
 * reply.
 */
#pragma once
// The service's reply to every request, and the tunnel state inside it.

#include "datensaetze/json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// The values index the name table in status.cpp, so both must change together; zustand_name masks
// with 3, so a fifth value 4 would come out as "getrennt".
enum class Zustand : std::uint8_t { Getrennt = 0, Verbinde = 1, Verbunden = 2, Gesperrt = 3 };

const char* zustand_name(Zustand z);
bool lesen(const json::Wert& w, Zustand& ziel, json::Modus);
void schreiben(json::Schreiber& s, Zustand z);

// One target's result: latency in whole milliseconds and packet loss in percent.
struct Messung {
    std::uint32_t ms = 0;
    std::uint32_t verlust = 0;
    bool operator==(const Messung&) const = default;
};
bool lesen(const json::Wert& w, Messung& ziel, json::Modus);
void schreiben(json::Schreiber& s, const Messung& m);

struct Status {
    Zustand zustand = Zustand::Getrennt;
    std::optional<std::string> fehler;
    std::optional<std::uint64_t> handshake_vor_s;
    std::uint64_t empfangen = 0;
    std::uint64_t gesendet = 0;
    std::optional<std::string> endpoint;
    std::string version;
    // One entry per measured target in request order, empty where the measurement failed.
    std::vector<std::optional<Messung>> messung;

    bool operator==(const Status&) const = default;
};

inline auto json_felder(const Status*) {
    using S = Status;
    using json::pflicht;
    return std::tuple{pflicht("zustand", &S::zustand),
                      pflicht("fehler", &S::fehler),
                      pflicht("handshake_vor_s", &S::handshake_vor_s),
                      pflicht("empfangen", &S::empfangen),
                      pflicht("gesendet", &S::gesendet),
                      pflicht("endpoint", &S::endpoint),
                      pflicht("version", &S::version),
                      json::vorgabe("messung", &S::messung)};
}

std::string status_schreiben(const Status& s);
std::optional<Status> status_lesen(std::string_view zeile);
