#pragma once
// konto.json: where it lives, how the window's Daten are saved there and read back at start.
// The two secrets (refresh token, the device's private key) stand in the file protected for
// the current user, as GESCHUETZT followed by the protected bytes in base64.

#include "datensaetze/daten.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Marks a protected value; a value without it is plain text from an earlier version.
inline constexpr std::string_view GESCHUETZT = "geschuetzt:";

// The most konto.json may hold: far above any real account (a few kilobytes, tens of kilobytes
// with hundreds of servers), small enough that no start waits long or runs out of memory.
inline constexpr std::uint64_t KONTO_GRENZE = 4u << 20;

// <roaming application data>/veltovpn/konto.json; the base is "." when the system names none.
std::string konto_pfad();

// Writes konto.json through konto.neu (made afresh, flushed, then renamed over it). No failure
// is reported: konto.json then keeps its previous content. A konto.json that cannot be read now,
// for its kind (a folder, a pipe, a device), its size, or because the system refuses it (access
// denied, a sharing violation, an I/O error), is not replaced, and nothing is written; one whose
// bytes read but hold no account is.
void daten_speichern(const Daten& daten);
void daten_speichern_nach(const std::string& pfad, const Daten& daten);

// The reading at start: the whole file or the default Daten. Only a regular file (or a link
// to one) of at most KONTO_GRENZE bytes is read; anything else counts as unreadable.
Daten daten_laden();
Daten daten_laden_von(const std::string& pfad);

// The text of a saved file, secrets protected; absent when they cannot be protected (then
// nothing is written, rather than a secret in clear).
std::optional<std::string> daten_text(const Daten& daten);

// Daten from the bytes of a file; absent when any part is unreadable, a protected value that
// does not open included.
std::optional<Daten> daten_aus_text(std::string_view text);
