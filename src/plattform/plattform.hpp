#pragma once
// The platform layer: every interface of the operating system that the portable core needs,
// in our own words and types. windows/ holds the real Win32 calls, posix/ our stand-in; each
// concern has a file of the same name on both sides (umgebung.cpp, prozess.cpp, netz.cpp, ...).
// All texts are UTF-8; paths are UTF-8 texts in the platform's own form.

#include "grundlagen/ergebnis.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plattform {

// --- Environment and paths --------------------------------------------------

// The variable's value as UTF-8; absent when it is not set or not valid Unicode.
std::optional<std::string> umgebung(const char* name);

// Path of the running executable.
std::optional<std::string> programm_pfad();

// The character of the command line that the program's entry receives: UTF-16 units on
// Windows (wmain), bytes elsewhere.
#if defined(_WIN32)
using Argumentzeichen = wchar_t;
#else
using Argumentzeichen = char;
#endif

// The first argument after the program's name, as UTF-8; absent when there is none, and on
// Windows when it is not valid UTF-16. POSIX hands the bytes on as they are.
std::optional<std::string> erstes_argument(int argc, Argumentzeichen** argv);

// The platform's path separator ('\\' on Windows, '/' elsewhere).
char trenner();

// Joins a folder and a name with the platform's separator.
std::string pfad_verbinden(std::string_view ordner, std::string_view name);

// The folder part of a path; absent when it has none.
std::optional<std::string> elternordner(std::string_view pfad);

// Known folders. Roaming and local application data are absent when the system cannot name them.
std::optional<std::string> ordner_roaming();
std::optional<std::string> ordner_lokal();
std::string ordner_temp();

// Where the ProgramData variable is not set: "C:\ProgramData" on Windows, "/var/lib" on POSIX.
std::string programmdaten_vorgabe();

// --- Files ------------------------------------------------------------------

bool existiert(const std::string& pfad);
Ergebnis<std::string> datei_lesen(const std::string& pfad);

// Reads a whole regular file (a link to one is followed) of at most `hoechstens` bytes. The
// open never waits (a pipe without a writer, a device): a folder, a pipe or a device at the
// path, or a longer file, is an error like any unreadable file, with the system's text.
Ergebnis<std::string> datei_lesen_begrenzt(const std::string& pfad, std::uint64_t hoechstens);

// What stands at a path, links followed: nothing (also a link that leads nowhere), a regular
// file with its size, or something else (a folder, a pipe, a device, a name the system cannot
// resolve).
enum class Dateiart : std::uint8_t { Fehlt, Datei, Anderes };
struct Dateiangabe {
    Dateiart art = Dateiart::Fehlt;
    std::uint64_t groesse = 0; // of a regular file
};
Dateiangabe datei_angabe(const std::string& pfad);

// Creates the folder together with its missing parents.
Ergebnis<void> ordner_anlegen(const std::string& pfad);

// Writes the whole text to a new file and flushes it to disk before returning. Whatever stood
// at the path (a file, a link, a pipe) is removed first and never written through: the new
// file is created exclusively, no link is followed and the open never waits. A folder at the
// path stays, and the write fails. `nur_benutzer`: the file is readable by its owner alone from
// the moment it exists.
Ergebnis<void> datei_schreiben(const std::string& pfad, std::string_view inhalt,
                               bool nur_benutzer = false);

// Replaces `ziel` by `quelle` in one step (rename).
Ergebnis<void> datei_ersetzen(const std::string& quelle, const std::string& ziel);

bool datei_loeschen(const std::string& pfad);
bool ordner_entfernen(const std::string& pfad); // with everything inside

// Folder and file that only the service's account and the administrators may touch; on POSIX
// modes 0700 and 0600 set at creation.
Ergebnis<void> geschuetzten_ordner_anlegen(const std::string& pfad);
Ergebnis<void> geschuetzte_datei_schreiben(const std::string& pfad, std::string_view inhalt);

// --- Processes --------------------------------------------------------------

struct Prozessausgang {
    int code = 0;
    std::string ausgabe; // standard output, raw bytes
    std::string fehler;  // standard error, raw bytes
};

// Runs a program without a console window, standard input on the null device, both outputs
// captured in full; waits for its end. `programm` is a path, or a bare name found the way
// Windows finds it (".exe" appended when there is no extension, searched on PATH).
// Error: the system's text when it cannot be started. With `grenze_ms` >= 0, a program still
// running after that many milliseconds is ended (with everything it started) and its exit code
// is then non-zero.
Ergebnis<Prozessausgang> prozess_ausfuehren(const std::string& programm,
                                            const std::vector<std::string>& argumente,
                                            int grenze_ms = -1);

// Starts a program detached (no console, own session) and does not wait for it.
Ergebnis<void> prozess_abloesen(const std::string& programm,
                                const std::vector<std::string>& argumente);

// Opens the URL in the user's default browser.
Ergebnis<void> url_oeffnen(const std::string& url);

// --- Secrets and randomness -------------------------------------------------

// Protects bytes for the current user (DPAPI on Windows); the result is opaque bytes.
Ergebnis<std::string> daten_schuetzen(std::string_view klartext);
Ergebnis<std::string> daten_entschuetzen(std::string_view geschuetzt);

// Fills the buffer from the system's random source.
Ergebnis<void> zufall_system(std::span<std::uint8_t> puffer);

// --- System error texts -----------------------------------------------------

// The operating system's message for the code, followed by " (os error N)".
std::string systemfehler_text(int code);
// The same for the last error of the calling thread (errno / GetLastError).
std::string letzter_systemfehler();

} // namespace plattform
