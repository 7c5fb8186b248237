#include "update/signatur.hpp"

#include <array>
#include <sodium.h>

namespace {

// Code points with the Unicode White_Space property.
bool leerraum(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The code point starting at `i` and its length in bytes; ill-formed bytes count as one
// non-space unit, so they stop the trimming.
std::pair<char32_t, size_t> zeichen_ab(std::string_view t, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(t[k]); };
    unsigned char c = b(i);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > t.size()) return {0xFFFD, 1};
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return {0xFFFD, 1};
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    return {cp, n};
}

bool ist_fortsetzung(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::optional<std::string> base64_dekodieren(std::string_view text) {
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    size_t laenge = 0;
    // No ignore set and no end pointer: every character must belong to the encoding.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &laenge, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    bytes.resize(laenge);
    return bytes;
}

std::string_view leerraum_kuerzen(std::string_view text) {
    while (!text.empty()) {
        auto [cp, n] = zeichen_ab(text, 0);
        if (!leerraum(cp)) break;
        text.remove_prefix(n);
    }
    while (!text.empty()) {
        size_t i = text.size() - 1;
        while (i > 0 && ist_fortsetzung(text[i]) && text.size() - i < 4)
            --i;
        auto [cp, n] = zeichen_ab(text, i);
        if (i + n != text.size() || !leerraum(cp)) break;
        text.remove_suffix(n);
    }
    return text;
}

std::optional<std::string> schluessel_lesen(std::string_view schluessel) {
    if (sodium_init() < 0) return std::nullopt;
    auto bytes = base64_dekodieren(schluessel);
    if (!bytes || bytes->size() != crypto_sign_PUBLICKEYBYTES) return std::nullopt;
    if (crypto_core_ed25519_is_valid_point(reinterpret_cast<const unsigned char*>(bytes->data())) !=
        1) {
        return std::nullopt;
    }
    return bytes;
}

bool signatur_stimmt(std::string_view schluessel_bytes, std::string_view signatur_bytes,
                     std::string_view nachricht) {
    if (schluessel_bytes.size() != crypto_sign_PUBLICKEYBYTES ||
        signatur_bytes.size() != crypto_sign_BYTES || sodium_init() < 0) {
        return false;
    }
    // Strict: refuses non-canonical encodings and small-order points of key and signature.
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signatur_bytes.data()),
               reinterpret_cast<const unsigned char*>(nachricht.data()), nachricht.size(),
               reinterpret_cast<const unsigned char*>(schluessel_bytes.data())) == 0;
}
