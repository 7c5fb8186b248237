#pragma once
// The welcome screen while signed out: logo (or the emblem), greeting, the sign-in button and the
// Zero-Log card.

#include <imgui.h>

struct App;

void willkommen_zeichnen(App& app);
void logo_zeichnen(ImTextureID logo);
void willkommen_fuss_zeichnen();
