/*
 * Holds one request as a variant whose active alternative is the command and carries its fields;
 * the two functions convert it to and from a line of JSON.
 */
#pragma once
// A request to the service: one of five commands.

#include "datensaetze/status.hpp"
#include "datensaetze/tunnel_config.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct Anfrage {
    struct Verbinden {
        TunnelConfig config;
        bool operator==(const Verbinden&) const = default;
    };
    struct Trennen {
        bool operator==(const Trennen&) const = default;
    };
    struct Status {
        bool operator==(const Status&) const = default;
    };
    struct Aktualisieren {
        std::string manifest, sig, pfad;
        bool operator==(const Aktualisieren&) const = default;
    };
    struct Messen {
        std::vector<std::string> ziele;
        bool operator==(const Messen&) const = default;
    };

    // The order must match the name table in anfrage.cpp, which is indexed by this variant's
    // index. A default-constructed request is an empty Verbinden.
    std::variant<Verbinden, Trennen, Status, Aktualisieren, Messen> befehl;

    bool operator==(const Anfrage&) const = default;
};

std::string anfrage_schreiben(const Anfrage& a);
std::optional<Anfrage> anfrage_lesen(std::string_view zeile);
