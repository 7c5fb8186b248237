#pragma once
// UTF-8 checks and decoding shared by both platform sides and the core.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace grundlagen {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool utf8_gueltig(std::string_view bytes);

// Decodes lossily: every ill-formed sequence becomes U+FFFD, as the Windows side's
// conversion of program output does.
std::string utf8_ersetzen(std::string_view bytes);

// One character and the number of bytes it takes.
struct Utf8Zeichen {
    char32_t wert = 0;
    std::size_t laenge = 0;
};

// The character the bytes start with; absent when the sequence there is ill-formed or cut short.
std::optional<Utf8Zeichen> utf8_zeichen(std::string_view bytes);

} // namespace grundlagen
