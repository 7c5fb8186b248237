// Reading the peer line of awg.exe's dump.
#include "tunnel_windows/amneziawg.hpp"

#include <charconv>

namespace {

std::vector<std::string_view> teilen(std::string_view t, char zeichen) {
    std::vector<std::string_view> teile;
    size_t anfang = 0;
    while (true) {
        size_t ende = t.find(zeichen, anfang);
        if (ende == std::string_view::npos) {
            teile.push_back(t.substr(anfang));
            return teile;
        }
        teile.push_back(t.substr(anfang, ende - anfang));
        anfang = ende + 1;
    }
}

// A plain unsigned decimal; anything else (letters, a sign, overflow) counts as 0.
std::uint64_t zahl_oder_null(std::string_view t) {
    std::uint64_t wert = 0;
    if (t.empty() || t[0] < '0' || t[0] > '9') return 0;
    auto [ende, fehlercode] = std::from_chars(t.data(), t.data() + t.size(), wert);
    if (fehlercode != std::errc() || ende != t.data() + t.size()) return 0;
    return wert;
}

} // namespace

std::optional<TunnelMesswerte> dump_lesen(std::string_view ausgabe, std::uint64_t jetzt_s) {
    auto zeilen = teilen(ausgabe, '\n');
    // The text after the last line feed is a line too, unless it is empty.
    if (!zeilen.empty() && zeilen.back().empty()) zeilen.pop_back();
    if (zeilen.size() < 2) return std::nullopt;
    std::string_view peer = zeilen[1];
    if (peer.ends_with('\r')) peer.remove_suffix(1);
    auto felder = teilen(peer, '\t');
    if (felder.size() < 7) return std::nullopt;

    TunnelMesswerte m;
    std::uint64_t handshake = zahl_oder_null(felder[4]);
    if (handshake != 0) m.handshake_vor_s = handshake > jetzt_s ? 0 : jetzt_s - handshake;
    m.empfangen = zahl_oder_null(felder[5]);
    m.gesendet = zahl_oder_null(felder[6]);
    return m;
}
