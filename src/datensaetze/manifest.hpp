#pragma once
// The signed description of a release and the offer that the window keeps of it. Read, never
// written, by the program.

#include "datensaetze/json.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// One downloadable file: its name below the download base and its SHA-256 digest (hex, any case).
struct Datei {
    std::string datei;
    std::string sha256;
    bool operator==(const Datei&) const = default;
};

struct Manifest {
    std::string version;
    std::vector<std::string> neu; // release notes, one entry per item
    Datei linux;
    Datei windows;
    bool operator==(const Manifest&) const = default;
};

// An offered update; the two texts travel with it exactly as received.
struct UpdateAngebot {
    Manifest manifest;
    std::string manifest_text;
    std::string sig;
    bool operator==(const UpdateAngebot&) const = default;
};

inline auto json_felder(const Datei*) {
    return std::tuple{json::pflicht("datei", &Datei::datei),
                      json::pflicht("sha256", &Datei::sha256)};
}

inline auto json_felder(const Manifest*) {
    using M = Manifest;
    return std::tuple{json::pflicht("version", &M::version), json::vorgabe("neu", &M::neu),
                      json::pflicht("linux", &M::linux), json::pflicht("windows", &M::windows)};
}

// A Manifest from the bytes of the signed "manifest" text; absent when they are no valid one.
std::optional<Manifest> manifest_lesen(std::string_view text);
