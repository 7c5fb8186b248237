#pragma once
// The native window with its OpenGL renderer and the toolkit context, and the event-driven loop:
// a frame is drawn on input, on a repaint request, or when a requested delay runs out; in
// between the main thread sleeps in the window system's event wait.

#include "grundlagen/ergebnis.hpp"
#include "gui/bild.hpp"
#include "gui/bildtakt.hpp"
#include "gui/zeichenplan.hpp"

#include <functional>
#include <imgui.h>
#include <memory>
#include <optional>
#include <string>

struct GLFWwindow;

struct Fensterbeschreibung {
    std::string titel;
    std::string app_id;                  // also the X11 class name
    float breite = 0, hoehe = 0;         // inner size, points
    float min_breite = 0, min_hoehe = 0; // points
    std::optional<RgbaBild> icon;
};

class Fenster {
  public:
    // Creates the window, its GL context and the ImGui context with both backends. The error is
    // the window system's own text.
    static Ergebnis<std::unique_ptr<Fenster>> oeffnen(const Fensterbeschreibung& beschreibung);
    ~Fenster();
    Fenster(const Fenster&) = delete;
    Fenster& operator=(const Fenster&) = delete;

    float skala() const { return skala_; } // pixels per point
    const std::shared_ptr<Zeichenplan>& plan() const { return plan_; }
    GLFWwindow* griff() const { return fenster_; }

    // A texture of the picture: linear filtering, clamped edges, no mipmaps.
    ImTextureID textur_hochladen(const RgbaBild& bild);

    // Runs until the user closes the window, calling `bild` inside every frame.
    void schleife(const std::function<void()>& bild);
    // Draws one frame now and returns what it shows (pixels of the framebuffer).
    RgbaBild aufnehmen(const std::function<void()>& bild);
    // Frames drawn so far (for the idle benchmark).
    long bilder() const { return bilder_; }

  private:
    Fenster() = default;
    void zeichnen(const std::function<void()>& bild);
    static void eingabe(GLFWwindow* w);

    GLFWwindow* fenster_ = nullptr;
    float skala_ = 1.0f;
    long bilder_ = 0;
    std::shared_ptr<Zeichenplan> plan_;
    std::optional<Bildtakt> takt_; // with the plan, once the window is open
    bool imgui_glfw_ = false, imgui_gl_ = false;
};
