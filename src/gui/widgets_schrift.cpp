/*
 * Picks the atlas font nearest in size; a tie goes to the earlier font, an empty atlas yields the
 * current one.
 */
#include "gui/farbe_imgui.hpp"

#include <cmath>

ImFont* schrift(float pt) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFont* beste = ImGui::GetFont();
    float abstand = INFINITY;
    for (ImFont* f : atlas->Fonts) {
        float d = std::fabs(f->FontSize - pt);
        if (d < abstand) {
            abstand = d;
            beste = f;
        }
    }
    return beste;
}
