// Unicode White_Space at the ends of a UTF-8 text.
#include "utf8.hpp"

#include <array>

namespace plattform {

namespace {
// The same 25 characters as in ist_leerraum, as UTF-8 bytes; a change to one list must be made in
// the other.
constexpr std::array<std::string_view, 25> LEERRAUM = {
    "\t",           "\n",           "\v",           "\f",           "\r",           " ",
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
    "\xE3\x80\x80"};
} // namespace

bool ist_leerraum(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Compares whole encoded characters, so nothing is decoded and no character is cut in half. Each
// pass removes one: "a", U+00A0, space loses the space first, then the two bytes C2 A0, and the
// third pass finds nothing and ends the loop.
std::string_view ohne_leerraum_hinten(std::string_view text) {
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (auto l : LEERRAUM) {
            if (text.ends_with(l)) {
                text.remove_suffix(l.size());
                weiter = true;
                break;
            }
        }
    }
    return text;
}

std::string_view ohne_leerraum_vorn(std::string_view text) {
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (auto l : LEERRAUM) {
            if (text.starts_with(l)) {
                text.remove_prefix(l.size());
                weiter = true;
                break;
            }
        }
    }
    // Still a view into the caller's bytes, empty when the text was all whitespace.
    return text;
}

} // namespace plattform
