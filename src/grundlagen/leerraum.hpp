#pragma once
// Unicode White_Space: the one set of white-space characters, and trimming UTF-8 texts by it.

#include <string_view>

namespace grundlagen {

// Whether the code point has the Unicode property White_Space.
bool ist_leerraum(char32_t c);

// The text without the characters of the Unicode property White_Space at its end (or start).
std::string_view ohne_leerraum_hinten(std::string_view text);
std::string_view ohne_leerraum_vorn(std::string_view text);
// Both ends.
std::string_view ohne_leerraum(std::string_view text);

} // namespace grundlagen
