/*
 * Draws the signed-out screen from top to bottom on each call and starts the sign-in when its
 * button reports a press. The text in app.beschaeftigt doubles as the busy flag that the button is
 * given on the next draw.
 */
#include "gui/willkommen.hpp"

#include "gui/app.hpp"
#include "gui/emblem.hpp"
#include "gui/farbe_imgui.hpp"
#include "gui/icons.hpp"
#include "gui/schriften.hpp"
#include "gui/widgets.hpp"

void logo_zeichnen(ImTextureID logo) {
    mittig(132);
    ImGui::Image(logo, ImVec2(132, 132));
    abstand(22);
}

void willkommen_zeichnen(App& app) {
    abstand(36);
    if (app.logo)
        logo_zeichnen(*app.logo);
    else
        emblem_zeichnen(app, 0);

    mittig_beschriften("Willkommen bei VeltoVPN", 22, HELL, Schnitt::Fett);
    abstand(18);

    if (knopf_zeichnen("Mit VeltoID anmelden", true, !app.beschaeftigt)) {
        // Both fields change before the call, so nothing it sets in them is overwritten here.
        app.beschaeftigt = "Warte auf Anmeldung im Browser …";
        app.fehlertext.reset();
        app.anbindung.anmeldung_starten(app.sender);
    }
    abstand(14);

    karte(willkommen_fuss_zeichnen);
}

void willkommen_fuss_zeichnen() {
    std::string kopf = std::string(ICON_SCHILD) + "  Zero-Log";
    // Font and colour are pushed and popped in pairs; a missing pop would style whatever is drawn
    // next.
    ImGui::PushFont(schrift_waehlen(textgroesse(Textstil::Text), Schnitt::Fett));
    ImGui::TextColored(als_imvec4(GESCHUETZT), "%s", kopf.c_str());
    ImGui::PopFont();
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(GEDAEMPFT));
    ImGui::TextWrapped("Wir speichern nicht, wann du verbunden bist, von wo, wohin oder wie viel. "
                       "Deine VeltoID wird nie mit einer IP-Adresse verknüpft.");
    ImGui::PopStyleColor();
}
