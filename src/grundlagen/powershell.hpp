#pragma once
// PowerShell commands: quoting for texts placed inside a single-quoted string, and the one
// Start-Process command both the service set-up and the installer hand-over run.

#include <string>
#include <string_view>
#include <vector>

// Doubles every character that would end a single-quoted PowerShell string: the apostrophe and
// the typographic single quotes U+2018, U+2019, U+201A and U+201B, each as itself.
std::string hochkommas_verdoppeln(std::string_view text);

// The path's display form (ill-formed UTF-8 as U+FFFD) with its single quotes doubled, to stand
// between two apostrophes.
std::string pfad_fuer_powershell(std::string_view pfad);

// One Start-Process call of a program.
struct Prozessstart {
    std::string_view pfad;
    std::string_view argument;      // its one -ArgumentList entry; empty: none
    bool erhoeht_abwarten = false;  // -Verb RunAs -Wait: as administrator, and waited for
    bool fenster_verborgen = false; // -WindowStyle Hidden
};

// "Start-Process -FilePath '<pfad>'" and the switches asked for, in the order -ArgumentList,
// -Verb RunAs -Wait, -WindowStyle Hidden; every single-quoted text quoted the same way.
std::string start_process(const Prozessstart& start);

// powershell.exe's arguments to run `befehl` hidden, without the user's profile.
std::vector<std::string> powershell_argumente(std::string befehl);
