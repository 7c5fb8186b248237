/*
 * Draws a device secret into its buffer, wipes it, and derives the public key from it.
 */
#include "konto/geraeteschluessel.hpp"

#include "kodierung/base64.hpp"

#include <sodium.h>

void GeheimerSchluessel::loeschen() {
    // Unlike a plain memset, this is not dropped as a dead store in the destructor.
    sodium_memzero(bytes_.data(), bytes_.size());
}

Ergebnis<void> schluessel_ziehen(GeheimerSchluessel& ziel, const Zufallsquelle& quelle) {
    auto r = quelle(ziel.bytes());
    if (!r) {
        // A failing source may already have filled part of the buffer.
        ziel.loeschen();
        return r;
    }
    return {};
}

std::string oeffentlicher_schluessel(const GeheimerSchluessel& geheim) {
    [[maybe_unused]] int bereit = sodium_init();
    std::array<std::uint8_t, crypto_scalarmult_curve25519_BYTES> oeffentlich{};
    // Clamping happens inside; the base point never gives the all-zero result.
    crypto_scalarmult_curve25519_base(oeffentlich.data(), geheim.bytes().data());
    return base64_standard(oeffentlich);
}
