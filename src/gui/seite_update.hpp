#pragma once
// The update page: the offered version, what is new, install or later.

struct App;
struct UpdateAngebot;

void updateseite_zeichnen(const UpdateAngebot& angebot, App& app);
