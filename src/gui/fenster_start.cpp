#include "gui/fenster_start.hpp"

#include "gui/app_erstellen.hpp"
#include "gui/eingebettet.hpp"
#include "gui/fenster.hpp"

#include <cstdio>
#include <cstdlib>
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

void fenster_starten(bool verbinden_beim_start) {
    Fensterbeschreibung b;
    b.titel = "VeltoVPN";
    b.app_id = "veltovpn";
    b.breite = 400;
    b.hoehe = 800;
    b.min_breite = 360;
    b.min_hoehe = 600;
    b.icon = png_dekodieren(bild_fenster_icon, bild_fenster_icon_groesse); // none when unreadable

    auto fenster = Fenster::oeffnen(b);
    if (!fenster) {
#if defined(_WIN32)
        // In text mode the C runtime would end the line with CR LF.
        _setmode(_fileno(stderr), _O_BINARY);
#endif
        std::fprintf(stderr, "VeltoVPN: %s\n", fenster.fehler().c_str());
        std::fflush(stderr);
        std::exit(1);
    }
    Fenster& f = **fenster;
    Erstellkontext ek{f.plan(), f.skala(),
                      [&f](const RgbaBild& bild) -> std::optional<ImTextureID> {
                          return f.textur_hochladen(bild);
                      }};
    std::unique_ptr<App> app = app_erstellen(ek, verbinden_beim_start);
    f.schleife([&] { app->zeichnen(); });
    // Jobs still running are not waited for; the App goes before the window and its context.
    app.reset();
}
