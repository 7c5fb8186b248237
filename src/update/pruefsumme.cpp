/*
 * Hashes data in pieces with libsodium under a fixed total bound and compares the resulting hex
 * text with an expected digest.
 */
#include "update/pruefsumme.hpp"

#include <array>

Pruefsumme::Pruefsumme(std::uint64_t grenze) : grenze_(grenze) {
    crypto_hash_sha256_init(&zustand_);
}

Ergebnis<void> Pruefsumme::aufnehmen(std::span<const std::uint8_t> bytes) {
    // gesamt_ never exceeds grenze_, so the subtraction cannot wrap, whereas adding first could.
    // With a bound of 100 and 90 taken, 10 more bytes pass and 11 are refused.
    if (bytes.size() > grenze_ - gesamt_) return fehler("Datei zu groß");
    gesamt_ += bytes.size();
    crypto_hash_sha256_update(&zustand_, bytes.data(), bytes.size());
    return {};
}

std::string Pruefsumme::hex() const {
    // Finishing consumes the state; a copy leaves this one open for more bytes.
    crypto_hash_sha256_state ende = zustand_;
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
    crypto_hash_sha256_final(&ende, digest.data());
    // sodium_bin2hex also writes a terminating zero, so 32 bytes need 65 characters; the last is
    // dropped again below.
    std::string hex(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

bool pruefsumme_gleich(std::string_view berechnet, std::string_view erwartet) {
    if (berechnet.size() != erwartet.size()) return false;
    for (size_t i = 0; i < erwartet.size(); ++i) {
        char c = erwartet[i];
        // Only the expected side is lowered, since hex() already yields lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != berechnet[i]) return false;
    }
    return true;
}
