#pragma once
// The large full-width button of the window (sign-in, connect, install).

#include <string>

// Draws the button across the width still free at the cursor, 52 px high; true when it was
// clicked by pointer or keyboard in this frame. A disabled button is faded and never clicks.
bool knopf_zeichnen(const std::string& text, bool hervorgehoben, bool aktiv);
