/*
 * Keeps one tunnel's parameters as a plain value together with the table of their JSON keys. A
 * connect request brings it in, anfrage_bearbeiten stores a copy in the shared state before the
 * bring-up, and the monitor hands that stored copy to each later attempt until a disconnect drops
 * it.
 */
#pragma once
// The parameters of one tunnel, as the connect request carries them to the service.

#include "datensaetze/json.hpp"

#include <cstdint>
#include <string>
#include <tuple>

struct TunnelConfig {
    std::string private_key;
    std::string adresse4;
    std::string adresse6; // "" when the device has no IPv6 address
    std::string server_pubkey;
    std::string endpoint;
    std::uint32_t mtu = 0;
    std::string dns;
    std::uint64_t jc = 0, jmin = 0, jmax = 0, s1 = 0, s2 = 0, h1 = 0, h2 = 0, h3 = 0, h4 = 0;
    bool lan_erlauben = false;

    bool operator==(const TunnelConfig&) const = default;
};

// The pointer only selects this overload by type and is not read. A new member needs an entry here
// as well, since operator== picks it up by itself but this table does not.
inline auto json_felder(const TunnelConfig*) {
    using T = TunnelConfig;
    using json::pflicht;
    return std::tuple{pflicht("private_key", &T::private_key),
                      pflicht("adresse4", &T::adresse4),
                      pflicht("adresse6", &T::adresse6),
                      pflicht("server_pubkey", &T::server_pubkey),
                      pflicht("endpoint", &T::endpoint),
                      pflicht("mtu", &T::mtu),
                      pflicht("dns", &T::dns),
                      pflicht("jc", &T::jc),
                      pflicht("jmin", &T::jmin),
                      pflicht("jmax", &T::jmax),
                      pflicht("s1", &T::s1),
                      pflicht("s2", &T::s2),
                      pflicht("h1", &T::h1),
                      pflicht("h2", &T::h2),
                      pflicht("h3", &T::h3),
                      pflicht("h4", &T::h4),
                      pflicht("lan_erlauben", &T::lan_erlauben)};
}
