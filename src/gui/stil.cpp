#include "gui/stil.hpp"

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
    f[ImGuiCol_Text] = NICHT_INTERAKTIV.vordergrund;
    f[ImGuiCol_WindowBg] = PANEL;
    f[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    f[ImGuiCol_PopupBg] = FENSTER;
    f[ImGuiCol_Border] = RUHEND.rand;
    f[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
    f[ImGuiCol_Separator] = NICHT_INTERAKTIV.rand;
    f[ImGuiCol_SeparatorHovered] = SCHWEBEND.rand;
    f[ImGuiCol_SeparatorActive] = GEDRUECKT.rand;
    f[ImGuiCol_TableRowBgAlt] = BLASS;
    f[ImGuiCol_ScrollbarBg] = EXTREM;
    f[ImGuiCol_ScrollbarGrab] = RUHEND.fuellung;
    f[ImGuiCol_ScrollbarGrabHovered] = SCHWEBEND.fuellung;
    f[ImGuiCol_ScrollbarGrabActive] = GEDRUECKT.fuellung;
    f[ImGuiCol_TextSelectedBg] = AUSWAHL;
    f[ImGuiCol_NavHighlight] = AUSWAHL_RAND;

    f[ImGuiCol_FrameBg] = RUHEND.fuellung;
    f[ImGuiCol_FrameBgHovered] = SCHWEBEND.fuellung;
    f[ImGuiCol_FrameBgActive] = GEDRUECKT.fuellung;
    f[ImGuiCol_Button] = RUHEND.fuellung;
    f[ImGuiCol_ButtonHovered] = SCHWEBEND.fuellung;
    f[ImGuiCol_ButtonActive] = GEDRUECKT.fuellung;
    f[ImGuiCol_Header] = AUSWAHL;
    f[ImGuiCol_HeaderHovered] = SCHWEBEND.fuellung;
    f[ImGuiCol_HeaderActive] = GEDRUECKT.fuellung;
    f[ImGuiCol_CheckMark] = RUHEND.vordergrund;
}
