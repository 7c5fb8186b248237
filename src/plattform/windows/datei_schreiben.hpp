#pragma once
// The one loop that writes a whole text to a file, for everything written whole.

#include "grundlagen/ergebnis.hpp"

#include <string_view>
#include <windows.h>

namespace plattform::win {

// Writes every byte (in pieces below 4 GiB) and flushes the file to disk, so that a rename after
// it never exposes a cut or empty file.
Ergebnis<void> alles_schreiben(HANDLE h, std::string_view inhalt);

} // namespace plattform::win
