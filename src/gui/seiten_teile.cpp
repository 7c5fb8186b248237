/*
 * Prints labels and gaps and wraps the caller's content in painted frames. The label functions
 * push a font and a colour, print, record the text and pop both again. The frame functions run the
 * callback between rahmen_beginnen and rahmen_beenden, which pass positions to each other through
 * one Rahmen.
 */
#include "gui/seiten_teile.hpp"

#include "gui/farbe_imgui.hpp"
#include "gui/klickziele.hpp"

#include <imgui.h>

void beschriftung(std::string_view text, float punkte, Farbe farbe, Schnitt schnitt) {
    ImGui::PushFont(schrift_waehlen(punkte, schnitt));
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(farbe));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    text_merken(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void beschriftung_umbrochen(std::string_view text, float punkte, Farbe farbe) {
    ImGui::PushFont(schrift_waehlen(punkte));
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(farbe));
    // 0 wraps at the work rectangle's right edge, which a card moves to its inner margin.
    ImGui::PushTextWrapPos(0.0f);
    // A string_view need not end in a zero byte, so the end pointer is passed along.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    text_merken(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void abstand(float px) {
    ImGui::Dummy(ImVec2(0, px));
}

void karte(const std::function<void()>& inhalt) {
    Rahmen r;
    rahmen_beginnen(r);
    inhalt();
    rahmen_beenden(r);
}

// The frame is taken by value because rahmen_beginnen writes positions into it; the caller's copy
// stays reusable.
bool klickbarer_rahmen(Rahmen r, const char* id, std::string_view ziel,
                       const std::function<void()>& inhalt) {
    rahmen_beginnen(r);
    inhalt();
    rahmen_beenden(r);
    // A button without look over the painted frame takes the pointer for the whole rectangle.
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImGui::SetCursorScreenPos(min);
    bool geklickt = ImGui::InvisibleButton(id, ImVec2(max.x - min.x, max.y - min.y));
    klickziel_merken(ziel);
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return geklickt;
}
