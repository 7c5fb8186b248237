/*
 * Supplies sample records with fixed values and two helpers that edit JSON as plain text. A test
 * turns a record into compact JSON, changes or drops one key with ersetzt or ohne, and checks what
 * the reader makes of the result. Both helpers look for the quoted key directly followed by a
 * colon and take the first match, so they need text without white space there.
 */
#pragma once
// Filled records for the tests: every field set, so a lost or swapped field shows.

#include "datensaetze/anfrage.hpp"
#include "datensaetze/daten.hpp"
#include "datensaetze/server.hpp"
#include "datensaetze/status.hpp"

#include <string>
#include <string_view>

// The request tests repeat these values as literal JSON, so a change here has to be made there
// too.
inline TunnelConfig beispiel_config() {
    TunnelConfig c;
    c.private_key = "yAup8SN+mJEFao15oed8vzBId+xv2aVTQvLJtJ7mBbs=";
    c.adresse4 = "10.66.12.7";
    c.adresse6 = "fd00:66::c07";
    c.server_pubkey = "xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=";
    c.endpoint = "fra.veltovpn.de:51820";
    c.mtu = 1420;
    c.dns = "10.66.0.1";
    c.jc = 4;
    c.jmin = 40;
    c.jmax = 70;
    c.s1 = 52;
    c.s2 = 113;
    c.h1 = 1263925477;
    c.h2 = 2875113422;
    c.h3 = 3312480917;
    c.h4 = 1742316920;
    c.lan_erlauben = true;
    return c;
}

inline Tarnung beispiel_tarnung() {
    return Tarnung{4, 40, 70, 52, 113, 1001, 1002, 1003, 1004};
}

inline Server beispiel_server(std::string id = "de-fra") {
    return Server{id,
                  "Frankfurt",
                  "Deutschland",
                  "fra.veltovpn.de:51820",
                  "xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=",
                  1420,
                  "10.66.0.1",
                  beispiel_tarnung(),
                  "highspeed"};
}

inline Geraet beispiel_geraet() {
    return Geraet{"g-17",
                  "Laptop Büro",
                  "yAup8SN+mJEFao15oed8vzBId+xv2aVTQvLJtJ7mBbs=",
                  "HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=",
                  "10.66.12.7",
                  "fd00:66::c07"};
}

inline Status beispiel_status() {
    Status s;
    s.zustand = Zustand::Verbunden;
    s.fehler = "Verbindung unterbrochen – neuer Versuch …";
    s.handshake_vor_s = 12;
    // The largest unsigned 64-bit value, which a detour through a double would not preserve.
    s.empfangen = 18446744073709551615ull;
    s.gesendet = 4096;
    s.endpoint = "fra.veltovpn.de:51820";
    s.version = "0.2.5";
    // Covers an entry without a measurement, one with a zero, and one with the largest 32-bit
    // value.
    s.messung = {std::nullopt, Messung{12, 0}, Messung{4294967295u, 100}};
    return s;
}

// `text` with the value after the first "schluessel": replaced by `neu`; the old value is a
// scalar (number, string without quotes inside, true, false, null).
inline std::string ersetzt(std::string text, std::string_view schluessel, std::string_view neu) {
    std::string muster = "\"" + std::string(schluessel) + "\":";
    auto beginn = text.find(muster);
    if (beginn == std::string::npos) return "KEIN SCHLUESSEL " + muster;
    beginn += muster.size();
    // A text ends after its closing quote, so commas inside it don't matter; other scalars end
    // before the next comma or bracket. The new value goes in unquoted and may even bring further
    // pairs: "a","ip":"b" repeats the key.
    size_t ende =
        text[beginn] == '"' ? text.find('"', beginn + 1) + 1 : text.find_first_of(",}]", beginn);
    return text.replace(beginn, ende - beginn, neu);
}

// `text` without the pair of `schluessel` (a scalar or a flat object/array value).
inline std::string ohne(std::string text, std::string_view schluessel) {
    std::string muster = "\"" + std::string(schluessel) + "\":";
    auto beginn = text.find(muster);
    if (beginn == std::string::npos) return "KEIN SCHLUESSEL " + muster;
    size_t ende;
    char c = text[beginn + muster.size()];
    // The first closing bracket of the same kind ends the value. A list may therefore hold
    // objects, but no further list.
    if (c == '{' || c == '[') {
        ende = text.find(c == '{' ? '}' : ']', beginn) + 1;
    } else if (c == '"') {
        ende = text.find('"', beginn + muster.size() + 1) + 1;
    } else {
        ende = text.find_first_of(",}]", beginn);
    }
    // One comma must go with the pair. From {"a":1,"b":2}, dropping a takes the comma behind it
    // and leaves {"b":2}; dropping b takes the one before it and leaves {"a":1}.
    if (text[ende] == ',') {
        ++ende;
    } else if (text[beginn - 1] == ',') {
        --beginn;
    }
    return text.erase(beginn, ende - beginn);
}
