#pragma once
// Pictures from the X server: another client's window (the Wine window) as it is on screen,
// and the icon that window hands to the desktop in WM_HINTS.

#include "grundlagen/ergebnis.hpp"
#include "gui/bild.hpp"

#include <X11/Xlib.h>
#include <cstdint>
#include <memory>
#include <string>

// 0xRRGGBB of the pixel at (x, y) in pixels.
std::uint32_t rgb(const RgbaBild& bild, int x, int y);

class XAnzeige {
  public:
    // The display of $DISPLAY; fails when none can be opened.
    static Ergebnis<std::unique_ptr<XAnzeige>> oeffnen();
    ~XAnzeige();
    XAnzeige(const XAnzeige&) = delete;
    XAnzeige& operator=(const XAnzeige&) = delete;

    // The mapped top-level window with this title (WM_NAME); 0 when there is none.
    Window finden(const std::string& titel);
    // The window's content as on screen; fails when the window is gone.
    Ergebnis<RgbaBild> aufnehmen(Window fenster);
    // The WM_HINTS icon: the pixmap's colours, alpha 255 where its mask is set and 0 elsewhere.
    Ergebnis<RgbaBild> icon(Window fenster);
    // The window's top-left corner on the screen.
    Ergebnis<std::pair<int, int>> ecke(Window fenster);

  private:
    explicit XAnzeige(Display* d) : d_(d) {}
    Ergebnis<RgbaBild> holen(Drawable quelle, int breite, int hoehe, bool maske);
    Display* d_;
};
