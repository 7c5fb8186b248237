/*
 * Finds a window by its title among the root's children and copies its pixels, or those of its
 * icon, into RGBA pictures. Another client's window can vanish between two requests, so x_fehler
 * is cleared before a request and read after it. The handler that sets it is installed by
 * oeffnen(), the only way to get an XAnzeige. Both aufnehmen() and icon() fetch their pixels
 * through holen().
 */
#include "x_bild.hpp"

#include <X11/Xutil.h>
#include <atomic>
#include <memory>

namespace {

// Xlib reports a request on a vanished window through this callback; its default one ends the
// program. The flag is read right after the request that may have failed.
std::atomic<bool> x_fehler = false;

int x_fehler_merken(Display*, XErrorEvent*) {
    x_fehler = true;
    return 0;
}

struct BildLoeschen {
    void operator()(XImage* b) const { XDestroyImage(b); }
};

} // namespace

std::uint32_t rgb(const RgbaBild& bild, int x, int y) {
    // A point outside the picture reads as white; nah() ignores the extra top byte.
    if (x < 0 || y < 0 || x >= bild.breite || y >= bild.hoehe) return 0xFFFFFFFF;
    // Four bytes a pixel, row by row: at width 400, (10, 2) starts at byte (2 * 400 + 10) * 4 =
    // 3240.
    const std::uint8_t* p = &bild.pixel[(std::size_t(y) * bild.breite + x) * 4];
    return std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
}

Ergebnis<std::unique_ptr<XAnzeige>> XAnzeige::oeffnen() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return fehler("keine X-Anzeige (DISPLAY)");
    // The handler holds for the whole process, not just for this display.
    XSetErrorHandler(x_fehler_merken);
    return std::unique_ptr<XAnzeige>(new XAnzeige(d));
}

XAnzeige::~XAnzeige() {
    XCloseDisplay(d_);
}

Window XAnzeige::finden(const std::string& titel) {
    Window wurzel = 0, eltern = 0, *kinder = nullptr;
    unsigned anzahl = 0;
    if (!XQueryTree(d_, DefaultRootWindow(d_), &wurzel, &eltern, &kinder, &anzahl)) return 0;
    Window treffer = 0;
    // Children come in stacking order, lowest first, so of two visible windows with the same title
    // the lower one is taken.
    for (unsigned i = 0; i < anzahl && !treffer; ++i) {
        XWindowAttributes a{};
        x_fehler = false;
        if (!XGetWindowAttributes(d_, kinder[i], &a) || x_fehler || a.map_state != IsViewable)
            continue;
        char* name = nullptr;
        if (XFetchName(d_, kinder[i], &name) && name) {
            if (titel == name) treffer = kinder[i];
            XFree(name);
        }
    }
    if (kinder) XFree(kinder);
    return treffer;
}

Ergebnis<RgbaBild> XAnzeige::holen(Drawable quelle, int breite, int hoehe, bool maske) {
    x_fehler = false;
    std::unique_ptr<XImage, BildLoeschen> b(
        XGetImage(d_, quelle, 0, 0, unsigned(breite), unsigned(hoehe), AllPlanes, ZPixmap));
    // Waits until the server has dealt with all requests so far, so that their errors have reached
    // the flag before it is read.
    XSync(d_, False);
    if (!b || x_fehler) return fehler("Bild nicht lesbar (Fenster weg?)");
    RgbaBild aus{breite, hoehe, std::vector<std::uint8_t>(std::size_t(breite) * hoehe * 4)};
    for (int y = 0; y < hoehe; ++y) {
        for (int x = 0; x < breite; ++x) {
            unsigned long p = XGetPixel(b.get(), x, y);
            std::uint8_t* z = &aus.pixel[(std::size_t(y) * breite + x) * 4];
            if (maske) {
                z[0] = z[1] = z[2] = z[3] = p ? 255 : 0;
            } else {
                // 24-bit TrueColor, as Xvfb's screen is set up.
                z[0] = std::uint8_t(p >> 16);
                z[1] = std::uint8_t(p >> 8);
                z[2] = std::uint8_t(p);
                z[3] = 255;
            }
        }
    }
    return aus;
}

Ergebnis<RgbaBild> XAnzeige::aufnehmen(Window fenster) {
    XWindowAttributes a{};
    x_fehler = false;
    if (!XGetWindowAttributes(d_, fenster, &a) || x_fehler) return fehler("Fenster weg");
    // If the window shrinks after its size was read, the request reaches past its edge and fails,
    // which holen() reports as an error.
    return holen(fenster, a.width, a.height, false);
}

Ergebnis<RgbaBild> XAnzeige::icon(Window fenster) {
    x_fehler = false;
    std::unique_ptr<XWMHints, decltype(&XFree)> h(XGetWMHints(d_, fenster), XFree);
    if (!h || x_fehler) return fehler("keine WM_HINTS");
    if (!(h->flags & IconPixmapHint) || !(h->flags & IconMaskHint))
        return fehler("WM_HINTS ohne Icon-Bild und Maske");
    Window wurzel = 0;
    int x = 0, y = 0;
    unsigned b = 0, hoehe = 0, rand = 0, tiefe = 0;
    if (!XGetGeometry(d_, h->icon_pixmap, &wurzel, &x, &y, &b, &hoehe, &rand, &tiefe))
        return fehler("Icon-Bild nicht lesbar");
    auto farbe = holen(h->icon_pixmap, int(b), int(hoehe), false);
    if (!farbe) return farbe;
    // Fetched at the size of the colour pixmap, so both pictures have equally many bytes and one
    // index serves both below.
    auto maske = holen(h->icon_mask, int(b), int(hoehe), true);
    if (!maske) return maske;
    for (std::size_t i = 3; i < farbe->pixel.size(); i += 4)
        farbe->pixel[i] = maske->pixel[i];
    return farbe;
}

Ergebnis<std::pair<int, int>> XAnzeige::ecke(Window fenster) {
    int x = 0, y = 0;
    Window kind = 0;
    x_fehler = false;
    // Maps the window's own (0, 0) to the root, so the result is a screen position even when the
    // window is nested in another.
    if (!XTranslateCoordinates(d_, fenster, DefaultRootWindow(d_), 0, 0, &x, &y, &kind) || x_fehler)
        return fehler("Fenster weg");
    return std::pair{x, y};
}
