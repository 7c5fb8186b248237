// The real window under Xvfb with Mesa: what the renderer puts on screen. The PNGs stay in the
// build folder for people to look at.
#include "gui/app_erstellen.hpp"
#include "gui/fenster.hpp"
#include "gui/klickziele.hpp"
#include "gui/schriften.hpp"
#include "gui/stil.hpp"

#include <GLFW/glfw3.h>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// An empty DISPLAY counts as no display, so the tests skip both when the variable is unset and
// when it is set to nothing.
bool mit_anzeige() {
    return std::getenv("DISPLAY") && *std::getenv("DISPLAY");
}

// A failed open records the error text as a test failure and yields null, so callers must assert
// on the result before they use it. The sizes are given before scaling; no icon is passed.
std::unique_ptr<Fenster> fenster_oeffnen() {
    Fensterbeschreibung b{"VeltoVPN", "veltovpn", 400, 800, 360, 600, std::nullopt};
    auto f = Fenster::oeffnen(b);
    EXPECT_TRUE(f) << f.fehler();
    return f ? std::move(*f) : nullptr;
}

// Starts from the standard bindings and swaps out the status polling, the update check and the
// loading and saving of data, so a drawn frame depends on default data and not on the machine the
// test runs on.
Anbindung ohne_jobs() {
    Anbindung a = anbindung_standard();
    a.status_abfrage_starten = [](StatusSpiegelGriff, Kontextgriff) {};
    a.update_pruefen_starten = [](Sender, Kontextgriff) {};
    a.daten_laden = [] { return Daten{}; };
    a.daten_speichern = [](const Daten&) {};
    return a;
}

void ablegen(const RgbaBild& bild, const std::string& name) {
    auto png = png_kodieren(bild);
    std::ofstream(std::string(VELTOVPN_BUILD) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

// Takes a position in points, scales it and cuts it to a pixel; alpha is dropped and the result
// reads 0xRRGGBB. There is no bounds check, so the point must lie inside the picture. At scale 2
// the point (395, 3) is pixel (790, 6), which in an 800 pixel wide row starts at byte (6 × 800 +
// 790) × 4 = 22360.
std::uint32_t rgb(const RgbaBild& b, float x_pt, float y_pt, float skala) {
    int x = int(x_pt * skala), y = int(y_pt * skala);
    const std::uint8_t* p = &b.pixel[(std::size_t(y) * b.breite + x) * 4];
    return std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
}

} // namespace

TEST(Bildschirm, PanelsInIhrenFarben) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    auto f = fenster_oeffnen();
    ASSERT_TRUE(f);
    Erstellkontext ek{f->plan(), f->skala(), [&](const RgbaBild& b) -> std::optional<ImTextureID> {
                          return f->textur_hochladen(b);
                      }};
    auto app = app_erstellen(ek, false, ohne_jobs());
    app->fehlertext = "Dienst nicht erreichbar – bitte später erneut versuchen …";
    // The first frame is thrown away: the top panel takes its size from the frame before, so only
    // the second shows the settled layout.
    f->aufnehmen([&] { app->zeichnen(); });
    RgbaBild bild = f->aufnehmen([&] { app->zeichnen(); });
    ablegen(bild, "bildschirm_start.png");
    float s = f->skala();
    EXPECT_EQ(bild.breite, int(400 * s));
    EXPECT_EQ(bild.hoehe, int(800 * s));
    EXPECT_EQ(rgb(bild, 395, 3, s), 0x070818u);   // top panel
    EXPECT_EQ(rgb(bild, 200, 700, s), 0x05060Du); // central panel
    // The app must go while the window still exists, since its upload callback refers to f.
    app.reset();
}

TEST(Bildschirm, SchriftprobeMitUmlautenZeichenUndIcons) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    auto f = fenster_oeffnen();
    ASSERT_TRUE(f);
    schriften_laden(*ImGui::GetIO().Fonts, f->skala());
    stil_setzen(ImGui::GetStyle());
    // The icon alone, large, in a known place: its pixels must be lit in the accent colour.
    auto probe = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 800));
        ImGui::Begin("probe", nullptr, ImGuiWindowFlags_NoDecoration);
        for (float g : {12.0f, 14.5f, 20.0f, 24.0f}) {
            ImGui::PushFont(schrift_waehlen(g));
            ImGui::TextUnformatted("Grüße aus Köln – Überall · Äpfel …");
            ImGui::TextUnformatted("\xee\x89\xb2 Einstellungen  \xee\x93\xa0 Warnung");
            ImGui::PopFont();
        }
        ImGui::PushFont(schrift_waehlen(20.0f, Schnitt::Fett));
        ImGui::TextUnformatted("GESCHÜTZT");
        ImGui::PopFont();
        ImGui::PushFont(schrift_waehlen(Textstil::Mono));
        ImGui::TextUnformatted("198.51.100.4");
        ImGui::PopFont();
        // Drawn at a fixed screen position, past the layout cursor, because the count below scans
        // just x 20 to 70 and y 600 to 650.
        ImGui::GetWindowDrawList()->AddText(schrift_waehlen(45.0f), 45.0f, ImVec2(20, 600),
                                            IM_COL32(0xFF, 0x21, 0x37, 255), "\xee\x8c\x88");
        ImGui::End();
    };
    f->aufnehmen(probe);
    RgbaBild bild = f->aufnehmen(probe);
    ablegen(bild, "bildschirm_schriftprobe.png");
    // Only fully covered pixels match the exact colour; blended edge pixels do not count.
    int rot = 0;
    float s = f->skala();
    for (int y = int(600 * s); y < int(650 * s); ++y)
        for (int x = int(20 * s); x < int(70 * s); ++x)
            if (rgb(bild, x / s, y / s, s) == 0xFF2137u) ++rot;
    EXPECT_GT(rot, 100) << "the lock glyph drew no solid pixels";
}

// The loop draws on requests and input only: idle it sleeps, each request from another thread
// brings a frame, and a delayed request is not drawn before its time.
TEST(Bildschirm, SchleifeZeichnetNurAufAnforderung) {
    if (!mit_anzeige()) GTEST_SKIP() << "keine Anzeige (läuft unter xvfb-run)";
    auto f = fenster_oeffnen();
    ASSERT_TRUE(f);
    schriften_laden(*ImGui::GetIO().Fonts, f->skala());
    std::atomic<long> bilder = 0;
    std::atomic<long> ruhig = -1, nach_anforderungen = -1;
    // Plain values are enough here: the helper thread writes the first and join() orders that
    // before the final read, while the second is touched by the main thread alone.
    Zeichenplan::Uhr::time_point spaet_angefordert{}, spaet_gezeichnet{};
    std::atomic<bool> spaet_wartet = false;
    std::shared_ptr<Zeichenplan> plan = f->plan();
    GLFWwindow* w = f->griff();
    std::thread faden([&] {
        std::this_thread::sleep_for(300ms);
        ruhig = bilder.load();
        // The pause after each request lets its frame be drawn before the next one comes; requests
        // in quick succession could merge into one frame and spoil the count.
        for (int i = 0; i < 3; ++i) {
            plan->neu_zeichnen();
            std::this_thread::sleep_for(60ms);
        }
        nach_anforderungen = bilder.load();
        spaet_angefordert = Zeichenplan::Uhr::now();
        // Set before the delayed request, so the very next frame is the one timed, whatever caused
        // it. A frame drawn too early takes the flag and fails the 150 ms check.
        spaet_wartet = true;
        plan->neu_zeichnen_nach(150ms);
        std::this_thread::sleep_for(400ms);
        // Setting the close flag does not wake a sleeping loop; the empty event does. Both calls
        // are allowed outside the main thread.
        glfwSetWindowShouldClose(w, GLFW_TRUE);
        glfwPostEmptyEvent();
    });
    f->schleife([&] {
        ++bilder;
        if (spaet_wartet.exchange(false)) spaet_gezeichnet = Zeichenplan::Uhr::now();
        ImGui::Begin("probe");
        ImGui::TextUnformatted("ruhig");
        ImGui::End();
    });
    faden.join();
    // The first frame, and what the window system's own events (map, focus) bring.
    EXPECT_LE(ruhig.load(), 4);
    EXPECT_GE(nach_anforderungen - ruhig, 3);
    // One frame beyond the three requests is tolerated for a stray window event.
    EXPECT_LE(nach_anforderungen - ruhig, 4);
    EXPECT_GE(spaet_gezeichnet - spaet_angefordert, 150ms);
}
