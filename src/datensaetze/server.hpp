/*
 * Defines the server and device records and, for each, a json_felder list that drives both reading
 * and writing. The functions at the end pick the source: text or an already parsed value. A Server
 * contains a Tarnung, which is read by the same rules, so a failure inside it rejects the whole
 * server.
 */
#pragma once
// What the management service says about servers and devices, and what the window keeps of it.

#include "datensaetze/json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct Tarnung {
    std::uint64_t jc = 0, jmin = 0, jmax = 0, s1 = 0, s2 = 0, h1 = 0, h2 = 0, h3 = 0, h4 = 0;
    bool operator==(const Tarnung&) const = default;
};

struct Server {
    std::string id;
    std::string name;
    std::string land;
    std::string endpoint;
    std::string pubkey;
    // Must be a whole number that fits 32 bits; 4294967296 rejects the record.
    std::uint32_t mtu = 0;
    std::string dns;
    Tarnung tarnung;
    std::string typ; // "highspeed" marks a fast server
    bool operator==(const Server&) const = default;
};

struct Geraet {
    std::string id;
    std::string name;
    std::string private_key; // 32 bytes, standard base64 with padding
    std::string pubkey;
    std::string ip;
    std::string ip6; // may be ""
    bool operator==(const Geraet&) const = default;
};

// The device without its private key. A "private_key" in an object is skipped as an unknown key
// and never reaches this record.
struct GeraetInfo {
    std::string id;
    std::string name;
    std::string pubkey;
    std::string ip;
    std::string ip6;
    bool operator==(const GeraetInfo&) const = default;
};

inline auto json_felder(const Tarnung*) {
    using T = Tarnung;
    using json::pflicht;
    // All nine are required, as non-negative whole numbers: 5 reads, while -1, 5.0 or "5" rejects
    // the record. The zeros in the struct never stand in for a missing key.
    return std::tuple{pflicht("jc", &T::jc), pflicht("jmin", &T::jmin), pflicht("jmax", &T::jmax),
                      pflicht("s1", &T::s1), pflicht("s2", &T::s2),     pflicht("h1", &T::h1),
                      pflicht("h2", &T::h2), pflicht("h3", &T::h3),     pflicht("h4", &T::h4)};
}

inline auto json_felder(const Server*) {
    using S = Server;
    using json::pflicht;
    // The order is also the order of the array form. Only the last field may be left out, so an
    // array of eight elements still reads and one of seven fails; "typ": null fails too.
    return std::tuple{pflicht("id", &S::id),         pflicht("name", &S::name),
                      pflicht("land", &S::land),     pflicht("endpoint", &S::endpoint),
                      pflicht("pubkey", &S::pubkey), pflicht("mtu", &S::mtu),
                      pflicht("dns", &S::dns),       pflicht("tarnung", &S::tarnung),
                      json::vorgabe("typ", &S::typ)};
}

inline auto json_felder(const Geraet*) {
    using G = Geraet;
    using json::pflicht;
    // Every key must be present, "ip6" included: an empty string is accepted there, a missing key
    // or null is not.
    return std::tuple{pflicht("id", &G::id),
                      pflicht("name", &G::name),
                      pflicht("private_key", &G::private_key),
                      pflicht("pubkey", &G::pubkey),
                      pflicht("ip", &G::ip),
                      pflicht("ip6", &G::ip6)};
}

inline auto json_felder(const GeraetInfo*) {
    using G = GeraetInfo;
    using json::pflicht;
    return std::tuple{pflicht("id", &G::id), pflicht("name", &G::name),
                      pflicht("pubkey", &G::pubkey), pflicht("ip", &G::ip),
                      pflicht("ip6", &G::ip6)};
}

// From JSON text (konto.json's parts): a repeated key rejects the record.
std::optional<std::optional<Geraet>> geraet_lesen(std::string_view text); // null gives none
// All or nothing: one unreadable entry makes the whole list absent, while [] gives an empty list.
std::optional<std::vector<Server>> server_lesen(std::string_view text);
std::optional<Tarnung> tarnung_lesen(std::string_view text);

// From a parsed reply of the management service: the last of equal keys counts.
std::optional<GeraetInfo> geraet_info_lesen(const json::Wert& w);
std::optional<Tarnung> tarnung_aus_wert(const json::Wert& w);
std::optional<Server> server_aus_wert(const json::Wert& w);
