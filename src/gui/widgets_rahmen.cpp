/*
 * Draws a filled, bordered box behind widgets whose height is known only after they are laid out.
 * The begin call splits the draw list and narrows the window's right edges, keeping the old values
 * in the Rahmen; the end call restores them, paints and merges. Both calls therefore need the same
 * object and the same window.
 */
#include "gui/widgets_rahmen.hpp"

#include "gui/farbe_imgui.hpp"

#include <imgui_internal.h>

void rahmen_beginnen(Rahmen& r) {
    r.start = ImGui::GetCursorScreenPos();
    r.breite = ImGui::GetContentRegionAvail().x;
    ImDrawList* maler = ImGui::GetWindowDrawList();
    // A draw list holds one split at a time, so frames cannot be nested within one window.
    maler->ChannelsSplit(2);
    maler->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(r.start.x + r.innen, r.start.y + r.innen));
    ImGui::BeginGroup();
    // The free width inside the frame: wrapped text and full-width widgets stop at the margin.
    float rechts = r.start.x + r.breite - r.innen;
    ImGui::PushTextWrapPos(rechts - ImGui::GetWindowPos().x);
    ImGuiWindow* fenster = ImGui::GetCurrentWindow();
    r.alt_rechts = fenster->ContentRegionRect.Max.x;
    r.alt_arbeit_rechts = fenster->WorkRect.Max.x;
    fenster->ContentRegionRect.Max.x = rechts;
    fenster->WorkRect.Max.x = rechts;
}

void rahmen_beenden(const Rahmen& r) {
    ImGuiWindow* fenster = ImGui::GetCurrentWindow();
    fenster->ContentRegionRect.Max.x = r.alt_rechts;
    fenster->WorkRect.Max.x = r.alt_arbeit_rechts;
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    float unten = ImGui::GetItemRectMax().y + r.innen;
    ImVec2 ende(r.start.x + r.breite, unten);
    ImDrawList* maler = ImGui::GetWindowDrawList();
    // Channel 0 is merged beneath channel 1, so the fill lands behind content drawn earlier.
    maler->ChannelsSetCurrent(0);
    maler->AddRectFilled(r.start, ende, als_imu32(r.fuellung), r.radius);
    if (r.rand_breite > 0)
        maler->AddRect(r.start, ende, als_imu32(r.rand), r.radius, 0, r.rand_breite);
    maler->ChannelsMerge();
    ImGui::SetCursorScreenPos(r.start);
    ImGui::Dummy(ImVec2(r.breite, unten - r.start.y));
}
