#pragma once
// The pieces of the installation hand-over: download folder, digest check, PowerShell command.

#include "grundlagen/ergebnis.hpp"
#include "update/pruefsumme.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Bound of the download and of the digest check: 200 MiB.
inline constexpr std::uint64_t DOWNLOAD_GRENZE = 209'715'200;

// The per-user folder for downloaded installers, created with its parents. Error: the system's
// text.
Ergebnis<std::string> download_ordner();

// The command that waits a second, runs the installer silently as administrator and then starts
// the program again (with "--verbinden" when the tunnel was up). An absent program path stands
// as the empty text.
std::string powershell_befehl(std::string_view installer,
                              const std::optional<std::string>& programm, bool wieder_verbinden);

namespace http {
class Client;
}

// Streams the body of a GET of `url` into the file `ziel` (created or truncated once the reply
// is a success), at most `grenze` bytes; a longer body is cut there without notice. Returns the
// SHA-256 of the bytes written, as 64 lower-case hex digits, taken while they are written.
Ergebnis<std::string> herunterladen(http::Client& client, const std::string& url,
                                    const std::string& ziel,
                                    std::uint64_t grenze = DOWNLOAD_GRENZE);

// Downloads to `ziel` with ".neu" appended, in the same folder, checks the digest against the
// signed `sha256` and only then renames the file to `ziel`. Unchecked bytes never stand under
// the final name: on every failure the temporary file is removed and `ziel`, an earlier good
// installer maybe, is left as it was. Errors: those of herunterladen,
// "Prüfsumme des Updates stimmt nicht – Update verworfen", or the system's text of the rename.
Ergebnis<void> geprueft_herunterladen(http::Client& client, const std::string& url,
                                      const std::string& ziel, std::string_view sha256,
                                      std::uint64_t grenze = DOWNLOAD_GRENZE);
