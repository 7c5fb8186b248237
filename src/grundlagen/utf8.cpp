#include "grundlagen/utf8.hpp"

#include <cstdint>

namespace grundlagen {

namespace {
// Length of the well-formed sequence at `i`, or 0 when it is ill-formed. For a sequence cut
// short, returns 0 too; `utf8_ersetzen` then replaces the maximal ill-formed prefix.
size_t sequenz_laenge(std::string_view s, size_t i, size_t& ungueltig_bis) {
    auto b = [&](size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t c = b(i);
    ungueltig_bis = i + 1;
    if (c < 0x80) return 1;
    size_t n;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        if (i + k >= s.size()) return 0;
        std::uint8_t f = b(i + k);
        if (k == 1 ? (f < lo || f > hi) : (f < 0x80 || f > 0xBF)) return 0;
        ungueltig_bis = i + k + 1;
    }
    return n;
}
} // namespace

bool utf8_gueltig(std::string_view bytes) {
    size_t i = 0, bis = 0;
    while (i < bytes.size()) {
        size_t n = sequenz_laenge(bytes, i, bis);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::optional<Utf8Zeichen> utf8_zeichen(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    size_t bis = 0;
    size_t n = sequenz_laenge(bytes, 0, bis);
    if (n == 0) return std::nullopt;
    // The lead byte keeps 7, 5, 4 or 3 bits of the value, each following byte 6.
    constexpr std::uint8_t MASKE[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t wert = static_cast<std::uint8_t>(bytes[0]) & MASKE[n];
    for (size_t k = 1; k < n; ++k)
        wert = (wert << 6) | (static_cast<std::uint8_t>(bytes[k]) & 0x3F);
    return Utf8Zeichen{wert, n};
}

std::string utf8_ersetzen(std::string_view bytes) {
    std::string aus;
    aus.reserve(bytes.size());
    size_t i = 0, bis = 0;
    while (i < bytes.size()) {
        size_t n = sequenz_laenge(bytes, i, bis);
        if (n == 0) {
            aus += "\xEF\xBF\xBD";
            i = bis;
        } else {
            aus.append(bytes.substr(i, n));
            i += n;
        }
    }
    return aus;
}

} // namespace grundlagen
