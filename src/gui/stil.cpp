/*
 * Copies the theme's constants into the toolkit's style, sizes first and colours after. Entries
 * that exist in a plain, hovered and active form take their value from RUHEND, SCHWEBEND and
 * GEDRUECKT; entries with a single slot, such as text and border, have to settle for one state.
 */
#include "gui/stil.hpp"

#include "gui/farbe_imgui.hpp"

void stil_setzen(ImGuiStyle& stil) {
    using namespace thema;
    stil.ItemSpacing = ImVec2(ABSTAND, ABSTAND);
    stil.FramePadding = KNOPF_INNEN;
    stil.FrameRounding = ECKEN;
    stil.GrabRounding = ECKEN;
    stil.ScrollbarRounding = ECKEN;
    stil.FrameBorderSize = RUHEND.rand_breite;
    stil.WindowRounding = FENSTER_ECKEN; // tool-tips are windows; the two panels set 0 themselves
    stil.PopupRounding = FENSTER_ECKEN;
    stil.ChildRounding = 0.0f;

    ImVec4* f = stil.Colors;
    // Plain text gets the muted colour. Widgets that want the brighter interactive one push it
    // themselves.
    f[ImGuiCol_Text] = als_imvec4(NICHT_INTERAKTIV.vordergrund);
    f[ImGuiCol_WindowBg] = als_imvec4(GRUND);
    // Transparent, so a child region shows the window's ground.
    f[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    f[ImGuiCol_PopupBg] = als_imvec4(KARTE);
    f[ImGuiCol_Border] = als_imvec4(RUHEND.rand);
    f[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
    f[ImGuiCol_Separator] = als_imvec4(NICHT_INTERAKTIV.rand);
    f[ImGuiCol_SeparatorHovered] = als_imvec4(SCHWEBEND.rand);
    f[ImGuiCol_SeparatorActive] = als_imvec4(GEDRUECKT.rand);
    f[ImGuiCol_TableRowBgAlt] = als_imvec4(KARTE);
    f[ImGuiCol_ScrollbarBg] = als_imvec4(LEISTE);
    f[ImGuiCol_ScrollbarGrab] = als_imvec4(RUHEND.fuellung);
    f[ImGuiCol_ScrollbarGrabHovered] = als_imvec4(SCHWEBEND.fuellung);
    f[ImGuiCol_ScrollbarGrabActive] = als_imvec4(GEDRUECKT.fuellung);
    f[ImGuiCol_TextSelectedBg] = als_imvec4(AUSWAHL);
    f[ImGuiCol_NavHighlight] = als_imvec4(AKZENT);

    // SCHWEBEND and GEDRUECKT have the same fill, so pressing a hovered widget changes nothing
    // here; the difference lies in their border colour.
    f[ImGuiCol_FrameBg] = als_imvec4(RUHEND.fuellung);
    f[ImGuiCol_FrameBgHovered] = als_imvec4(SCHWEBEND.fuellung);
    f[ImGuiCol_FrameBgActive] = als_imvec4(GEDRUECKT.fuellung);
    f[ImGuiCol_Button] = als_imvec4(RUHEND.fuellung);
    f[ImGuiCol_ButtonHovered] = als_imvec4(SCHWEBEND.fuellung);
    f[ImGuiCol_ButtonActive] = als_imvec4(GEDRUECKT.fuellung);
    f[ImGuiCol_Header] = als_imvec4(AUSWAHL);
    f[ImGuiCol_HeaderHovered] = als_imvec4(SCHWEBEND.fuellung);
    f[ImGuiCol_HeaderActive] = als_imvec4(GEDRUECKT.fuellung);
    f[ImGuiCol_CheckMark] = als_imvec4(RUHEND.vordergrund);
}
