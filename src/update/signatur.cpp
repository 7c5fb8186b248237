#include "update/signatur.hpp"

#include "plattform/utf8.hpp"

#include <array>
#include <sodium.h>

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
    return plattform::ohne_leerraum_vorn(plattform::ohne_leerraum_hinten(text));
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
