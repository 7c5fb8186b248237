#pragma once
// The window's start, as main calls it, and the one error line main's process ever writes.

#include <string_view>

// Opens the window and returns when it is closed. When it cannot be opened, writes the start
// error and ends the process with exit code 1.
void fenster_starten(bool verbinden_beim_start);

// "VeltoVPN: ", the text and a line feed on standard error.
void startfehler_melden(std::string_view text);
