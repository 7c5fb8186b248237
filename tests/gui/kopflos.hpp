#pragma once
// Headless frames for window tests: an ImGui context with the program's fonts and theme but no
// renderer. A test draws frame by frame, reads the clickable items of the last frame and clicks
// them through the toolkit's mouse input. With the loop's pacing attached, it also answers
// whether the real loop would draw a frame at all.

#include "gui/bildtakt.hpp"
#include "gui/klickziele.hpp"

#include <cfloat>
#include <functional>
#include <imgui.h>
#include <map>
#include <memory>
#include <optional>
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
    // Moves the pointer onto the item labelled `text` of the last frame and lets it rest there
    // for two frames, the button up (what a tool-tip needs). False when there is no such item.
    bool zeigen(std::string_view text, const std::function<void()>& bild);

    // From now on frames follow the real loop's pacing over `plan`, whose requests are
    // measured against `uhr`: bild() and klicken() count as frames drawn for input, as the
    // loop draws one for every pointer event, and naechstes_bild() stands for the loop waking
    // without any.
    void schleife_nachbilden(std::shared_ptr<Zeichenplan> plan,
                             std::function<Zeichenplan::Uhr::time_point()> uhr);
    // The frame the loop draws next with no input and no outside repaint, if one is due now;
    // false, and no frame, when the loop would go on sleeping.
    bool naechstes_bild(const std::function<void()>& bild);
    // A click whose press and release reach the window in one batch of events (a tap, a quick
    // click, a click sent by a tool): the pointer arrives (an input frame), the batch brings the
    // press (another), and the GLFW backend hands the release to the toolkit only in the frame
    // after, which the loop draws as the follow-up of an input frame. False when the last frame
    // drew no such item or the loop would not draw the releasing frame.
    bool schnell_klicken(std::string_view text, const std::function<void()>& bild);

    // Sets the pointer for the following frames (position in points, primary button state).
    void zeiger(ImVec2 ort, bool gedrueckt) {
        maus_ = ort;
        gedrueckt_ = gedrueckt;
    }

    const Klickziele& ziele() const { return ziele_; }
    ImDrawData* zeichnung() { return ImGui::GetDrawData(); }

  private:
    void zeichnen(const std::function<void()>& bild);
    // Points at the item and draws the hovering and the pressing frame; the release is left to
    // the caller's next frame. False when the last frame drew no such item.
    bool druecken(std::string_view text, const std::function<void()>& bild);

    ImGuiContext* kontext_ = nullptr;
    std::optional<Bildtakt> takt_;
    std::function<Zeichenplan::Uhr::time_point()> uhr_;
    Klickziele ziele_;
    ImVec2 maus_{-FLT_MAX, -FLT_MAX};
    bool gedrueckt_ = false;
};

// One window over the display from its top left corner, as the central panel would be, `breite`
// wide; `inhalt` draws into it.
void probefenster(float breite, const std::function<void()>& inhalt);

// Where a frame painted vertices of exactly this colour, and how many.
struct Ausdehnung {
    ImVec2 min{FLT_MAX, FLT_MAX}, max{-FLT_MAX, -FLT_MAX};
    int ecken = 0;
};
Ausdehnung ausdehnung(ImDrawData* zeichnung, ImU32 farbe);

// The colours the window of this name painted in the last frame, each with its number of
// vertices, the fully transparent ones (anti-aliased fringes) left out; empty when the last frame
// drew no such window.
std::map<ImU32, int> fensterfarben(const char* name);
