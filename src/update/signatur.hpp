#pragma once
// The maker's signature over the version description: Ed25519 with libsodium's strict checks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The 32-byte public key, when `schluessel` decodes to one that is a valid curve point.
std::optional<std::string> schluessel_lesen(std::string_view schluessel);

// True when the 64-byte signature verifies over the bytes of `nachricht` with the key.
bool signatur_stimmt(std::string_view schluessel_bytes, std::string_view signatur_bytes,
                     std::string_view nachricht);
