/*
 * Turns one latency entry into text, bar count and colours, and paints the result. latenz_anzeigen
 * draws only from what latenz_bild returns, so every decision about bars and colours is made
 * without ImGui calls.
 */
#include "gui/latenz.hpp"

#include "gui/farbe_imgui.hpp"
#include "gui/schriften.hpp"

#include <imgui.h>

namespace {

int balken_aus_ms(std::uint32_t ms) {
    if (ms < 21) return 5;
    if (ms < 41) return 4;
    if (ms < 71) return 3;
    if (ms < 121) return 2;
    return 1;
}

} // namespace

LatenzBild latenz_bild(const LatenzEintrag& eintrag) {
    LatenzBild bild;
    bild.balken_farbe = GRAU;
    bild.text_farbe = GRAU;
    // Both early returns leave balken at 0, so all five bars are painted in faint grey.
    if (!eintrag) {
        bild.text = "…";
        return bild;
    }
    if (!*eintrag) {
        bild.text = "–";
        return bild;
    }
    auto [ms, verlust] = **eintrag;
    bild.text = std::to_string(ms) + " ms";
    bild.balken = balken_aus_ms(ms);
    // Loss of 20 percent or more costs one bar, but not the last one. The colour follows the
    // reduced count: 30 ms gives 4 bars, 25 percent loss makes that 3, hence BERNSTEIN.
    if (verlust >= 20 && bild.balken > 1) --bild.balken;
    bild.balken_farbe = bild.balken <= 2 ? WARNROT : bild.balken == 3 ? BERNSTEIN : GESCHUETZT;
    bild.text_farbe = GEDAEMPFT;
    return bild;
}

void latenz_anzeigen(const LatenzEintrag& eintrag) {
    LatenzBild bild = latenz_bild(eintrag);
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(25, 14));
    ImDrawList* maler = ImGui::GetWindowDrawList();
    float unten = pos.y + 14;
    for (int i = 0; i < 5; ++i) {
        float links = pos.x + 5.0f * static_cast<float>(i);
        // Heights run 4, 6.5, 9, 11.5, 14: the last bar fills the area.
        float hoehe = 4.0f + 2.5f * static_cast<float>(i);
        Farbe f = i < bild.balken ? bild.balken_farbe : mit_alpha(GRAU, 60);
        maler->AddRectFilled(ImVec2(links, unten - hoehe), ImVec2(links + 3.2f, unten),
                             als_imu32(f), 1.0f);
    }
    ImGui::SameLine();
    ImGui::PushFont(schrift_waehlen(Textstil::Klein));
    ImGui::PushStyleColor(ImGuiCol_Text, als_imu32(bild.text_farbe));
    ImGui::TextUnformatted(bild.text.c_str());
    ImGui::PopStyleColor();
    ImGui::PopFont();
}
