#pragma once
// Buttons and check boxes in the theme. The toolkit knows one border colour and one text colour;
// these draw the border of the state the widget is in (the accent while pressed), keep the
// interactive height, use the interactive text colour, and record themselves for tests under
// their visible text.

#include <imgui.h>

// A framed button; a zero size component is taken from the content (height at least 28).
bool knopf(const char* text, ImVec2 groesse = ImVec2(0, 0));
// A check box bound to `wert`; true in the frame in which the user changed it.
bool haekchen(const char* text, bool* wert);
// The border of the last item's frame in the colour of its state.
void zustandsrand_zeichnen(ImVec2 min, ImVec2 max);
