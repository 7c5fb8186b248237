/*
 * Decodes and checks an Ed25519 public key, and verifies detached signatures with the raw key
 * bytes that result. Both functions initialise libsodium themselves, so callers need no set-up,
 * and failures of any kind end in an empty result or false.
 */
#include "update/signatur.hpp"

#include "kodierung/base64.hpp"

#include <array>
#include <sodium.h>

std::optional<std::string> schluessel_lesen(std::string_view schluessel) {
    // sodium_init returns 1 when the library is already initialised, so only a negative value is a
    // failure.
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
    // The lengths are checked first because libsodium takes bare pointers and reads a fixed 64 and
    // 32 bytes from them.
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
