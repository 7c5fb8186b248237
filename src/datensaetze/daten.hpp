#pragma once
// The content of konto.json: what the window keeps per user from one start to the next.
// The file itself (path, secrets, saving) is the account module's.

#include "datensaetze/json.hpp"
#include "datensaetze/server.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

struct Daten {
    std::optional<std::string> refresh_token;
    std::optional<std::string> name;
    std::optional<Geraet> geraet;
    std::vector<Server> server;
    std::optional<std::string> server_id;
    bool lan_erlauben = true;
    bool beim_start_verbinden = false;

    bool operator==(const Daten&) const = default;
};

inline auto json_felder(const Daten*) {
    using D = Daten;
    using json::pflicht;
    using json::vorgabe;
    return std::tuple{pflicht("refresh_token", &D::refresh_token),
                      pflicht("name", &D::name),
                      pflicht("geraet", &D::geraet),
                      vorgabe("server", &D::server),
                      pflicht("server_id", &D::server_id),
                      vorgabe("lan_erlauben", &D::lan_erlauben),
                      vorgabe("beim_start_verbinden", &D::beim_start_verbinden)};
}
