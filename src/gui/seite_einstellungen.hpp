#pragma once
// The settings page: account, options, devices, privacy note and sign-out.

struct App;

void einstellungen_zeichnen(App& app);
