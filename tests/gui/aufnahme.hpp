/*
 * Opens a window, draws an App or a given piece of content into it and keeps the picture for
 * checks. aufnehmen() must run first: it fills bild, which rgb() reads, and ziele, which mitte()
 * searches. The free functions then compare a pixel with an expected colour, blended over the
 * background where needed.
 */
#pragma once
// The real window under Xvfb for screenshots: an App whose jobs go nowhere, frames recorded as
// PNG into the build folder, pixels read back in points.

#include "gui/app_erstellen.hpp"
#include "gui/fenster.hpp"
#include "gui/klickziele.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

// An empty DISPLAY counts as no display, the same as an unset one.
inline bool mit_anzeige() {
    return std::getenv("DISPLAY") && *std::getenv("DISPLAY");
}

struct Aufnahme {
    std::unique_ptr<Fenster> fenster;
    std::unique_ptr<App> app;
    Klickziele ziele;
    RgbaBild bild;

    explicit Aufnahme(bool mit_logo = true, bool angemeldet = false) {
        Fensterbeschreibung b{"VeltoVPN", "veltovpn", 400, 800, 360, 600, std::nullopt};
        auto f = Fenster::oeffnen(b);
        EXPECT_TRUE(f) << f.fehler();
        // The failed expectation does not stop the test, and fenster and app stay null. Nothing
        // else here may be called after that.
        if (!f) return;
        fenster = std::move(*f);
        // No job leaves the test: what a click would start is dropped.
        Anbindung a = anbindung_standard();
        a.status_abfrage_starten = [](StatusSpiegelGriff, Kontextgriff) {};
        a.update_pruefen_starten = [](Sender, Kontextgriff) {};
        a.anmeldung_starten = [](Sender) {};
        a.geraete_abrufen_starten = [](std::string, Sender) {};
        // Signed in means a token alone; the server list stays at its default.
        a.daten_laden = [angemeldet] {
            Daten d;
            if (angemeldet) d.refresh_token = "rt";
            return d;
        };
        a.daten_speichern = [](const Daten&) {};
        Erstellkontext ek{fenster->plan(), fenster->skala(),
                          [this, mit_logo](const RgbaBild& b) -> std::optional<ImTextureID> {
                              if (!mit_logo) return std::nullopt;
                              return fenster->textur_hochladen(b);
                          }};
        app = app_erstellen(ek, false, a);
    }
    // The App goes first because it uses the window's repaint plan and texture.
    ~Aufnahme() { app.reset(); }

    // Two frames: the auto-sized top panel settles on the second.
    void aufnehmen(const std::string& name, const std::function<void()>& inhalt = {}) {
        auto rahmen = [&] {
            klickziele_setzen(&ziele);
            // Emptied for each frame, so the list holds the positions of the last frame only.
            ziele.liste.clear();
            if (inhalt)
                inhalt();
            else
                app->zeichnen();
        };
        fenster->aufnehmen(rahmen);
        bild = fenster->aufnehmen(rahmen);
        // Ends the recording, so no later drawing writes through a pointer to this object.
        klickziele_setzen(nullptr);
        auto png = png_kodieren(bild);
        std::ofstream(std::string(VELTOVPN_BUILD) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }

    // Takes points and scales them to pixels: at scale 2 the point (10, 20) is column 20 in row
    // 40. Alpha is dropped. The point must lie inside the picture, as the index is not checked.
    std::uint32_t rgb(float x, float y) const {
        float s = fenster->skala();
        const std::uint8_t* p =
            &bild.pixel[(std::size_t(int(y * s)) * bild.breite + int(x * s)) * 4];
        return std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
    }
    ImVec2 mitte(const std::string& text) const {
        const Klickziel* z = ziele.finden(text);
        EXPECT_TRUE(z) << text;
        // A missing text fails the test but still returns a point, so the caller carries on with
        // the corner.
        if (!z) return ImVec2(0, 0);
        return ImVec2((z->min.x + z->max.x) / 2, (z->min.y + z->max.y) / 2);
    }
};

// Each channel within `toleranz` of the expected colour.
inline ::testing::AssertionResult aehnlich(std::uint32_t ist, std::uint32_t soll,
                                           int toleranz = 2) {
    // Compared channel by channel, because a small step in red is a huge difference between the
    // packed numbers.
    for (int shift : {16, 8, 0}) {
        int a = int((ist >> shift) & 0xFF), b = int((soll >> shift) & 0xFF);
        if (std::abs(a - b) > toleranz)
            return ::testing::AssertionFailure() << std::hex << ist << " statt " << soll;
    }
    return ::testing::AssertionSuccess();
}

// Colour c at alpha a over the background, channel by channel.
inline std::uint32_t ueber(std::uint32_t c, int a, std::uint32_t hinten) {
    // With a from 0 to 255 each channel stays within its byte. White at 51 over black gives 255 *
    // 51 / 255 = 51, hence 0x333333.
    std::uint32_t aus = 0;
    for (int shift : {16, 8, 0}) {
        float v =
            ((c >> shift) & 0xFF) * a / 255.0f + ((hinten >> shift) & 0xFF) * (1 - a / 255.0f);
        aus |= std::uint32_t(std::lround(v)) << shift;
    }
    return aus;
}

inline constexpr std::uint32_t PANEL = 0x05060D;
