#pragma once
// The one loop that writes a whole text to a file, for everything written whole.

#include "besitz.hpp"
#include "grundlagen/ergebnis.hpp"

#include <string_view>

namespace plattform {

// Writes every byte (partial writes and EINTR repeated), flushes to disk and closes, so that a
// rename after it never exposes a cut or empty file.
Ergebnis<void> schreiben_sichern_schliessen(Fd fd, std::string_view inhalt);

} // namespace plattform
