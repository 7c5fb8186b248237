#pragma once
// Our colours in the toolkit's two forms.

#include "gui/farbe.hpp"

#include <imgui.h>

// For the style stack and the theme: the channels as floats; the toolkit applies the scope's
// opacity itself when it draws a style colour.
inline ImVec4 als_imvec4(Farbe f) {
    return ImVec4(f.r / 255.0f, f.g / 255.0f, f.b / 255.0f, f.a / 255.0f);
}

// For the painter, which takes straight alpha and blends by it: the channels pass unchanged and
// the scope's opacity (disabled look, page slide) scales the alpha as for the toolkit's widgets.
inline ImU32 als_imu32(Farbe f) {
    return ImGui::GetColorU32(IM_COL32(f.r, f.g, f.b, f.a));
}
