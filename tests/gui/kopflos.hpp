#pragma once
// Headless frames for window tests: an ImGui context with the program's fonts and theme but no
// renderer. A test draws frame by frame, reads the clickable items of the last frame and clicks
// them through the toolkit's mouse input.

#include "gui/klickziele.hpp"

#include <cfloat>
#include <functional>
#include <imgui.h>
#include <string_view>

class Kopflos {
  public:
    explicit Kopflos(ImVec2 groesse = ImVec2(400, 800));
    ~Kopflos();
    Kopflos(const Kopflos&) = delete;
    Kopflos& operator=(const Kopflos&) = delete;

    // One frame: `bild` runs between NewFrame and Render, with the pointer as last set.
    void bild(const std::function<void()>& bild);
    // Moves the pointer onto the item labelled `text` of the last frame and clicks it: a frame
    // with the button down, then one with it released (the toolkit reports the click there).
    // False when the last frame drew no such item.
    bool klicken(std::string_view text, const std::function<void()>& bild);

    // Sets the pointer for the following frames (position in points, primary button state).
    void zeiger(ImVec2 ort, bool gedrueckt) {
        maus_ = ort;
        gedrueckt_ = gedrueckt;
    }

    const Klickziele& ziele() const { return ziele_; }
    ImDrawData* zeichnung() { return ImGui::GetDrawData(); }

  private:
    ImGuiContext* kontext_ = nullptr;
    Klickziele ziele_;
    ImVec2 maus_{-FLT_MAX, -FLT_MAX};
    bool gedrueckt_ = false;
};
