// What the window system is told about the window: title, class, sizes and icon, read back
// from the X server (Xvfb).
#include "gui/eingebettet.hpp"
#include "gui/fenster.hpp"

#include <GLFW/glfw3.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

// From GLFW's native interface; its header would also want the XRandR headers.
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

TEST(BildschirmFenster, TitelKlasseGroessenUndIcon) {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    Fensterbeschreibung b{"VeltoVPN",
                          "veltovpn",
                          400,
                          800,
                          360,
                          600,
                          png_dekodieren(bild_fenster_icon, bild_fenster_icon_groesse)};
    auto f = Fenster::oeffnen(b);
    ASSERT_TRUE(f) << f.fehler();
    Display* anzeige = glfwGetX11Display();
    Window fenster = glfwGetX11Window((*f)->griff());
    float s = (*f)->skala();

    char* titel = nullptr;
    ASSERT_TRUE(XFetchName(anzeige, fenster, &titel));
    EXPECT_STREQ(titel, "VeltoVPN");
    XFree(titel);

    XClassHint klasse{};
    ASSERT_TRUE(XGetClassHint(anzeige, fenster, &klasse));
    EXPECT_STREQ(klasse.res_name, "veltovpn");
    EXPECT_STREQ(klasse.res_class, "veltovpn");
    XFree(klasse.res_name);
    XFree(klasse.res_class);

    int w = 0, h = 0;
    glfwGetWindowSize((*f)->griff(), &w, &h);
    EXPECT_EQ(w, int(400 * s));
    EXPECT_EQ(h, int(800 * s));
    XSizeHints* hinweise = XAllocSizeHints();
    long gesetzt = 0;
    ASSERT_TRUE(XGetWMNormalHints(anzeige, fenster, hinweise, &gesetzt));
    EXPECT_TRUE(hinweise->flags & PMinSize);
    EXPECT_EQ(hinweise->min_width, int(360 * s));
    EXPECT_EQ(hinweise->min_height, int(600 * s));
    EXPECT_FALSE(hinweise->flags & PMaxSize);
    XFree(hinweise);

    // _NET_WM_ICON: width, height, then one ARGB value per pixel.
    Atom icon = XInternAtom(anzeige, "_NET_WM_ICON", False);
    Atom typ;
    int format;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    ASSERT_EQ(XGetWindowProperty(anzeige, fenster, icon, 0, 4, False, XA_CARDINAL, &typ, &format,
                                 &anzahl, &rest, &daten),
              Success);
    ASSERT_GE(anzahl, 2u);
    auto* werte = reinterpret_cast<unsigned long*>(daten);
    EXPECT_EQ(werte[0], 256u);
    EXPECT_EQ(werte[1], 256u);
    XFree(daten);
}
