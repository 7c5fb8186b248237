#include "gui/latenz.hpp"

#include "gui/farbe_imgui.hpp"

#include <imgui.h>

namespace {

constexpr Farbe ROT = farbe_hex(0xFF3E4B);
constexpr Farbe GELB = farbe_hex(0xF7B94A);
constexpr Farbe GRUEN = farbe_hex(0x22F6C8);
constexpr Farbe GRAU = farbe_hex(0x7C86A3);
constexpr Farbe HELL = farbe_hex(0xB5BDD3);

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
    if (verlust >= 20 && bild.balken > 1) --bild.balken;
    bild.balken_farbe = bild.balken <= 2 ? ROT : bild.balken == 3 ? GELB : GRUEN;
    bild.text_farbe = HELL;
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
        float hoehe = 4.0f + 2.5f * static_cast<float>(i);
        Farbe f = i < bild.balken ? bild.balken_farbe : mit_alpha(GRAU, 60);
        maler->AddRectFilled(ImVec2(links, unten - hoehe), ImVec2(links + 3.2f, unten),
                             imgui_farbe(f), 1.0f);
    }
    ImGui::SameLine();
    ImGui::PushFont(schrift_waehlen(Textstil::Klein));
    ImGui::PushStyleColor(ImGuiCol_Text, imgui_farbe(bild.text_farbe));
    ImGui::TextUnformatted(bild.text.c_str());
    ImGui::PopStyleColor();
    ImGui::PopFont();
}
