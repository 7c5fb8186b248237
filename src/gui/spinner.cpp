/*
 * Paints a three-quarter arc whose start angle follows the toolkit's clock at 6 radians per
 * second, so a full turn takes about 1.05 seconds and no state is kept.
 */
#include "gui/spinner.hpp"

#include <imgui.h>
#include <numbers>

void spinner_zeichnen() {
    float hoehe = ImGui::GetTextLineHeight();
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(hoehe, hoehe));
    float radius = hoehe * 0.5f - 1.5f;
    ImVec2 mitte(pos.x + hoehe * 0.5f, pos.y + hoehe * 0.5f);
    float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
    ImDrawList* maler = ImGui::GetWindowDrawList();
    maler->PathArcTo(mitte, radius, start, start + std::numbers::pi_v<float> * 1.5f, 24);
    maler->PathStroke(ImGui::GetColorU32(ImGuiCol_Text), 0, 2.0f);
}
