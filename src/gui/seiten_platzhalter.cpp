// Stand-ins for the top bar and the main area until their own files land; those replace this
// file. They draw the word mark and the busy and error texts so the window is usable meanwhile.
#include "gui/app.hpp"
#include "gui/schriften.hpp"
#include "gui/stil.hpp"

void kopfleiste_zeichnen(App& app) {
    ImGui::PushFont(schrift_waehlen(18.0f, Schnitt::Fett));
    ImGui::TextColored(hex_farbe(0xF6F7FB), "VELTO");
    ImGui::SameLine(0, 0);
    ImGui::TextColored(hex_farbe(0xFF2137), "VPN");
    ImGui::PopFont();
}

void hauptbereich_zeichnen(App& app) {
    if (app.beschaeftigt) ImGui::TextUnformatted(app.beschaeftigt->c_str());
    if (app.fehlertext) ImGui::TextColored(hex_farbe(0xFF3E4B), "%s", app.fehlertext->c_str());
}
