#pragma once
// The window's start as main calls it.

// Opens the window and returns when the user has closed it. When it cannot be opened, writes
// "VeltoVPN: " and the window system's error text to standard error and ends the process with
// exit code 1.
void fenster_starten(bool verbinden_beim_start);
