// Unicode White_Space at the ends of a UTF-8 text.
#include "grundlagen/leerraum.hpp"

#include "grundlagen/utf8.hpp"

#include <cstdint>

namespace grundlagen {

namespace {
bool fortsetzung(char c) {
    return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80;
}
} // namespace

bool ist_leerraum(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view ohne_leerraum_hinten(std::string_view text) {
    while (!text.empty()) {
        // The last character starts at the last byte that is no continuation byte; ill-formed
        // bytes there are no white space and end the trimming.
        size_t anfang = text.size() - 1;
        while (anfang > 0 && text.size() - anfang < 4 && fortsetzung(text[anfang]))
            --anfang;
        auto z = utf8_zeichen(text.substr(anfang));
        if (!z || z->laenge != text.size() - anfang || !ist_leerraum(z->wert)) break;
        text.remove_suffix(z->laenge);
    }
    return text;
}

std::string_view ohne_leerraum_vorn(std::string_view text) {
    while (!text.empty()) {
        auto z = utf8_zeichen(text);
        if (!z || !ist_leerraum(z->wert)) break;
        text.remove_prefix(z->laenge);
    }
    return text;
}

std::string_view ohne_leerraum(std::string_view text) {
    return ohne_leerraum_vorn(ohne_leerraum_hinten(text));
}

} // namespace grundlagen
