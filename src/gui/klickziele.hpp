#pragma once
// A per-frame list of the clickable items a frame drew, with their text and rectangle, so tests
// can find a widget by what it says. The project's widget helpers record into it; outside tests
// nobody installs a list and recording costs one pointer test.

#include <imgui.h>
#include <string>
#include <string_view>
#include <vector>

struct Klickziel {
    std::string text;
    ImVec2 min;
    ImVec2 max;
    bool aktiv = true; // false while drawn disabled
};

struct Klickziele {
    std::vector<Klickziel> liste;
    const Klickziel* finden(std::string_view text) const; // the first item with exactly that text
};

// The list the current ImGui context records into (through io.UserData); null for none.
void klickziele_setzen(Klickziele* ziele);
// Records the last item ImGui laid out under `text`.
void klickziel_merken(std::string_view text);
