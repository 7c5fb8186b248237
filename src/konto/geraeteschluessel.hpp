#pragma once
// A new device key: 32 secret bytes from the system random source and their X25519 public key.

#include "grundlagen/ergebnis.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// Fills the buffer from a random source; the program uses the system's, tests their own.
using Zufallsquelle = std::function<Ergebnis<void>(std::span<std::uint8_t>)>;
Zufallsquelle system_zufall();

// The 32 secret bytes; they are overwritten with zeros when wiped and when the value goes away.
class GeheimerSchluessel {
  public:
    GeheimerSchluessel() = default;
    GeheimerSchluessel(const GeheimerSchluessel&) = delete;
    GeheimerSchluessel& operator=(const GeheimerSchluessel&) = delete;
    ~GeheimerSchluessel() { loeschen(); }

    std::span<std::uint8_t, 32> bytes() { return bytes_; }
    std::span<const std::uint8_t, 32> bytes() const { return bytes_; }
    void loeschen();

  private:
    std::array<std::uint8_t, 32> bytes_{};
};

// Draws the secret; error: the source's text.
Ergebnis<void> schluessel_ziehen(GeheimerSchluessel& ziel, const Zufallsquelle& quelle);

// X25519 of the secret with the base point (the scalar clamped), as standard padded base64.
std::string oeffentlicher_schluessel(const GeheimerSchluessel& geheim);
