#include "gui/knopf.hpp"

#include "gui/farbe_imgui.hpp"
#include "gui/klickziele.hpp"
#include "gui/schriften.hpp"

bool knopf_zeichnen(const std::string& text, bool hervorgehoben, bool aktiv) {
    Farbe fuellung = hervorgehoben ? AKZENT : KARTE;
    Farbe schrift_farbe = hervorgehoben ? HELL : WARNROT;
    float breite = ImGui::GetContentRegionAvail().x;

    // Hovering and pressing keep the colours: all three button slots get the same fill.
    ImGui::PushStyleColor(ImGuiCol_Button, als_imvec4(fuellung));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, als_imvec4(fuellung));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, als_imvec4(fuellung));
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(schrift_farbe));
    ImGui::PushStyleColor(ImGuiCol_Border, als_imvec4(AKZENT));
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.5f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 14.0f);
    ImGui::PushFont(schrift_waehlen(17));

    // Disabling is scoped to this button so that what follows stays usable.
    ImGui::BeginDisabled(!aktiv);
    bool geklickt = ImGui::Button(text.c_str(), ImVec2(breite, 52));
    klickziel_merken(text);
    ImGui::EndDisabled();

    ImGui::PopFont();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(6);
    return geklickt && aktiv;
}
