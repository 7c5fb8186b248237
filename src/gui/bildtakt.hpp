#pragma once
// The loop's pacing without the window system: which wake-up draws a frame. A frame is drawn
// for input and when a requested frame is due; the frame after an input frame is always drawn,
// because the toolkit's GLFW backend reports a release that came in the same batch of events as
// its press only one frame later. The window's loop and the headless tests use the same rules.

#include "gui/zeichenplan.hpp"

#include <memory>

class Bildtakt {
  public:
    explicit Bildtakt(std::shared_ptr<Zeichenplan> plan) : plan_(std::move(plan)) {}

    // An input event arrived (pointer, button, key, focus, size, refresh).
    void eingabe() { eingabe_ = true; }
    // Input waits for its frame: the loop polls the window system instead of sleeping.
    bool eingabe_wartet() const { return eingabe_; }
    // Whether a frame is to be drawn at `jetzt`: input came, or a requested frame is due. Uses
    // up both.
    bool bild_faellig(Zeichenplan::Uhr::time_point jetzt);
    // After the frame that bild_faellig allowed has been drawn.
    void gezeichnet();

  private:
    std::shared_ptr<Zeichenplan> plan_;
    bool eingabe_ = true; // the first frame is drawn at once
    bool durch_eingabe_ = false;
};
