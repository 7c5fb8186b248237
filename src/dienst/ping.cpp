// Latency measurement through ping's text output, German or English.
#include "dienst/ping.hpp"

#include "grundlagen/utf8.hpp"
#include "plattform/plattform.hpp"
#include "tunnel_windows/amneziawg.hpp"

#include <algorithm>
#include <vector>

namespace {

// Used both as ping's request count and for the loss. The 20 percent per missing reply in
// ping_auswerten fits 5 requests, so the two must change together.
constexpr std::uint32_t ANFRAGEN = 5;

bool ziffer(char c) {
    return c >= '0' && c <= '9';
}

// The reply time of a line: the digits right before its first "ms", after "=" or "<".
std::optional<std::uint64_t> antwortzeit(std::string_view zeile) {
    // "time=23ms" gives 23 and "time<1ms" gives 1. A summary such as "Average = 23ms" has a space
    // before its digits and is rejected, so it does not count as a reply.
    size_t ms = zeile.find("ms");
    if (ms == std::string_view::npos) return std::nullopt;
    size_t anfang = ms;
    while (anfang > 0 && ziffer(zeile[anfang - 1]))
        --anfang;
    if (anfang == ms || anfang == 0) return std::nullopt;
    if (zeile[anfang - 1] != '=' && zeile[anfang - 1] != '<') return std::nullopt;
    std::uint64_t wert = 0;
    for (size_t i = anfang; i < ms; ++i) {
        std::uint64_t ziffer_wert = static_cast<std::uint64_t>(zeile[i] - '0');
        // Beyond any u32 the result is clamped anyway; stop growing before it overflows.
        wert = wert > (UINT64_MAX - ziffer_wert) / 10 ? UINT64_MAX : wert * 10 + ziffer_wert;
    }
    return wert;
}

} // namespace

bool ziel_gueltig(std::string_view ziel) {
    if (ziel.empty() || ziel.size() > 64 || ziel[0] == '-') return false;
    return std::all_of(ziel.begin(), ziel.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || ziffer(c) || c == '-' ||
               c == '.' || c == ':';
    });
}

std::optional<Messung> ping_auswerten(std::string_view ausgabe) {
    std::vector<std::uint64_t> zeiten;
    size_t anfang = 0;
    // With <= a last line without a newline is handled like the others; ende + 1 then passes the
    // size and ends the loop.
    while (anfang <= ausgabe.size()) {
        size_t ende = ausgabe.find('\n', anfang);
        if (ende == std::string_view::npos) ende = ausgabe.size();
        std::string_view zeile = ausgabe.substr(anfang, ende - anfang);
        if (zeile.ends_with('\r')) zeile.remove_suffix(1);
        if (auto t = antwortzeit(zeile)) zeiten.push_back(*t);
        anfang = ende + 1;
    }
    if (zeiten.empty()) return std::nullopt;
    std::sort(zeiten.begin(), zeiten.end());
    // With an even count this is the upper of the two middle values: 10, 12, 14, 90 gives 14.
    std::uint64_t mitte = zeiten[zeiten.size() / 2];
    Messung m;
    m.ms = static_cast<std::uint32_t>(std::min<std::uint64_t>(mitte, UINT32_MAX));
    // Three replies give (5 - 3) * 20 = 40 percent. The comparison keeps the unsigned subtraction
    // from wrapping when more than five lines match.
    m.verlust =
        zeiten.size() < ANFRAGEN ? (ANFRAGEN - static_cast<std::uint32_t>(zeiten.size())) * 20 : 0;
    return m;
}

std::optional<Messung> ping_messen(std::string ziel) {
    if (!ziel_gueltig(ziel)) return std::nullopt;
    auto ausgang = plattform::prozess_ausfuehren(
        "ping", {"-n", std::to_string(ANFRAGEN), "-w", "1000", ziel}, PROGRAMM_GRENZE_MS);
    // The exit code is not consulted. A target that never answers yields no reply time, and so no
    // result instead of a loss of 100 percent.
    if (!ausgang) return std::nullopt;
    return ping_auswerten(grundlagen::utf8_ersetzen(ausgang->ausgabe));
}
