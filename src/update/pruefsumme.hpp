#pragma once
// The installer's SHA-256, taken piece by piece while the download writes it, and its comparison
// with the signed digest.

#include "grundlagen/ergebnis.hpp"

#include <cstdint>
#include <sodium.h>
#include <span>
#include <string>
#include <string_view>

class Pruefsumme {
  public:
    explicit Pruefsumme(std::uint64_t grenze);

    // Adds the next bytes. More than `grenze` in all give "Datei zu groß", and none of these
    // bytes is taken.
    Ergebnis<void> aufnehmen(std::span<const std::uint8_t> bytes);
    // The digest of every byte taken so far, as 64 lower-case hex digits.
    std::string hex() const;

  private:
    crypto_hash_sha256_state zustand_;
    std::uint64_t grenze_;
    std::uint64_t gesamt_ = 0;
};

// The computed lower-case digest against the signed one, whose ASCII letters may be upper case.
bool pruefsumme_gleich(std::string_view berechnet, std::string_view erwartet);
