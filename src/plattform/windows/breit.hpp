#pragma once
// UTF-8 <-> UTF-16 for the Win32 calls.

#include "grundlagen/ergebnis.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace plattform::win {

// Strict: absent when the input is not well-formed (ill-formed UTF-8, lone surrogates).
std::optional<std::wstring> breit(std::string_view utf8);
std::optional<std::string> schmal(std::wstring_view utf16);

// The same for a text the system must get whole (a path, a command line, a URL): the error is
// the system's text for ERROR_NO_UNICODE_TRANSLATION.
Ergebnis<std::wstring> breit_oder_fehler(std::string_view utf8);

// Lossy for texts that only reach a reader (system messages): ill-formed units become U+FFFD.
std::string schmal_ersetzen(std::wstring_view utf16);

} // namespace plattform::win
