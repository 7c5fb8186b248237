#pragma once
// Both base64 forms the program speaks: standard with padding (keys, signatures, protected
// values in konto.json) and URL-safe without padding (the sign-in's values, a token's payload).
// Decoding is strict in both: every character must belong to the encoding, and spare bits must
// be zero.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Standard alphabet, padded: 44 characters for 32 bytes.
std::string base64_standard(std::span<const std::uint8_t> bytes);
std::string base64_standard(std::string_view bytes);

// Standard base64 with padding, nothing else around it; absent when the text is not exactly that.
std::optional<std::string> base64_dekodieren(std::string_view text);

// URL-safe alphabet without padding: 43 characters for 32 bytes.
std::string base64url(std::span<const std::uint8_t> bytes);
std::string base64url(std::string_view bytes);

// base64url without padding, strict: "=" and non-zero spare bits are refused.
std::optional<std::string> base64url_dekodieren(std::string_view text);
