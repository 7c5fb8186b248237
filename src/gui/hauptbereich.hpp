#pragma once
// The central panel: busy line, error frame, and below them the page with its slide or the
// welcome screen.

#include <imgui.h>
#include <optional>
#include <string>

struct App;

// The central panel's content.
void hauptbereich_zeichnen(App& app);

void arbeitszeile_zeichnen(const std::string& text);
void fehlerzeile_zeichnen(const std::string& text, std::optional<std::string>& fehlertext);

// Draws the page held in app.seite, clipped to the unmoved rectangle and faded by deckkraft.
void seite_zeichnen(App& app, ImVec2 ruhe_min, ImVec2 ruhe_max, float deckkraft);
