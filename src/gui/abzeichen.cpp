#include "gui/abzeichen.hpp"

#include "gui/farbe_imgui.hpp"
#include "gui/schriften.hpp"

AbzeichenBild abzeichen_bild(std::string_view typ) {
    if (typ == "highspeed") return {"HIGHSPEED", GESCHUETZT};
    return {"NORMAL", GRAU};
}

void servertyp_abzeichen(std::string_view typ) {
    AbzeichenBild bild = abzeichen_bild(typ);
    ImFont* font = schrift_waehlen(10.5f);
    constexpr float RAND_X = 6, RAND_Y = 1;
    ImVec2 text = font->CalcTextSizeA(10.5f, FLT_MAX, 0, bild.text);
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImVec2 ende(pos.x + text.x + 2 * RAND_X, pos.y + text.y + 2 * RAND_Y);
    ImGui::Dummy(ImVec2(ende.x - pos.x, ende.y - pos.y));
    ImDrawList* maler = ImGui::GetWindowDrawList();
    maler->AddRectFilled(pos, ende, als_imu32(mit_alpha(bild.farbe, 26)), 6);
    maler->AddRect(pos, ende, als_imu32(mit_alpha(bild.farbe, 110)), 6, 0, 1.0f);
    maler->AddText(font, 10.5f, ImVec2(pos.x + RAND_X, pos.y + RAND_Y), als_imu32(bild.farbe),
                   bild.text);
}
