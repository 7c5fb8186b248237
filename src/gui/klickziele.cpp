/*
 * Keeps the list pointer in the current ImGui context's io and appends items in the order they are
 * recorded.
 */
#include "gui/klickziele.hpp"

#include <imgui_internal.h>

// The pointer leads into liste, so recording another item can invalidate it.
const Klickziel* Klickziele::finden(std::string_view text) const {
    for (const auto& z : liste)
        if (z.text == text) return &z;
    return nullptr;
}

void klickziele_setzen(Klickziele* ziele) {
    ImGui::GetIO().UserData = ziele;
}

void klickziel_merken(std::string_view text) {
    auto* ziele = static_cast<Klickziele*>(ImGui::GetIO().UserData);
    if (!ziele) return;
    bool aktiv = !(ImGui::GetItemFlags() & ImGuiItemFlags_Disabled);
    ziele->liste.push_back(
        Klickziel{std::string(text), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), aktiv});
}
