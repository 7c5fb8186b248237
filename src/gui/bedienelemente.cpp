/*
 * Wraps the toolkit's button and check box: each draws the widget without its border, then adds a
 * border matching its state and records it as a click target. Both later steps query the last
 * item, so no other item may come between.
 */
#include "gui/bedienelemente.hpp"

#include "gui/farbe_imgui.hpp"
#include "gui/klickziele.hpp"
#include "gui/stil.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The text a user sees: an ImGui label without its "##id" part.
std::string_view sichtbar(const char* text) {
    const char* ende = std::strstr(text, "##");
    return ende ? std::string_view(text, std::size_t(ende - text)) : std::string_view(text);
}

// Pressed is tested first, since a pressed widget is usually hovered too.
const Widgetzustand& zustand_des_letzten() {
    if (ImGui::IsItemActive()) return thema::GEDRUECKT;
    if (ImGui::IsItemHovered()) return thema::SCHWEBEND;
    return thema::RUHEND;
}

} // namespace

void zustandsrand_zeichnen(ImVec2 min, ImVec2 max) {
    const Widgetzustand& z = zustand_des_letzten();
    ImGui::GetWindowDrawList()->AddRect(min, max, ImGui::GetColorU32(als_imvec4(z.rand)),
                                        thema::ECKEN, 0, z.rand_breite);
}

bool knopf(const char* text, ImVec2 groesse) {
    // Only a zero height is replaced, by the larger of the theme's minimum and the frame height; a
    // zero width is left to ImGui.
    if (groesse.y == 0) groesse.y = std::max(thema::INTERAKTIV_HOEHE, ImGui::GetFrameHeight());
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(thema::RUHEND.vordergrund));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f); // drawn per state below
    bool geklickt = ImGui::Button(text, groesse);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    zustandsrand_zeichnen(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    klickziel_merken(sichtbar(text));
    return geklickt;
}

bool haekchen(const char* text, bool* wert) {
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(thema::RUHEND.vordergrund));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    bool geaendert = ImGui::Checkbox(text, wert);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    // The frame is the square box at the start of the item.
    ImVec2 min = ImGui::GetItemRectMin();
    // With a frame height of 28, a box at (10, 40) gets its border to (38, 68), leaving out the
    // label.
    float seite = ImGui::GetFrameHeight();
    zustandsrand_zeichnen(min, ImVec2(min.x + seite, min.y + seite));
    klickziel_merken(sichtbar(text));
    return geaendert;
}
