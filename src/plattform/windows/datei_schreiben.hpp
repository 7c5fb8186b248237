#pragma once
// The one way a whole text becomes a file, for everything written whole.

#include "grundlagen/ergebnis.hpp"

#include <string>
#include <string_view>
#include <windows.h>

namespace plattform::win {

// Writes the text to a new file at the path, created with `schutz` (null: the list the folder
// hands down), and flushes it to disk, so that a rename after it never exposes a cut or empty
// file. Whatever stood at the path goes first; a folder stays and fails the write.
Ergebnis<void> neu_schreiben(const std::string& pfad, std::string_view inhalt,
                             SECURITY_ATTRIBUTES* schutz);

} // namespace plattform::win
