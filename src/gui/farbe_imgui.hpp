#pragma once
// The bridge from our colours and text sizes to the toolkit's.

#include "gui/farbe.hpp"
#include "gui/schriften.hpp"

#include <imgui.h>

// The painter takes straight alpha and blends by it, so the channels pass unchanged; the
// scope's opacity (disabled look, page slide) scales the alpha as for the toolkit's widgets.
inline ImU32 imgui_farbe(Farbe f) {
    return ImGui::GetColorU32(IM_COL32(f.r, f.g, f.b, f.a));
}
// For style colours: the toolkit applies the scope's opacity itself when it draws them.
inline ImVec4 imgui_farbe4(Farbe f) {
    return ImVec4(f.r / 255.0f, f.g / 255.0f, f.b / 255.0f, f.a / 255.0f);
}
