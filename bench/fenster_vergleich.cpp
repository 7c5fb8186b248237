// The window against a bare Dear ImGui + GLFW window built from the same packages: peak memory,
// time to the first frame, and frames drawn while idle. Run under a display (xvfb-run works):
//   bench_fenster_vergleich [idle seconds, default 10]
// Each window runs in a child process of its own so that its peak RSS is its own.
#include "gui/app_erstellen.hpp"
#include "gui/fenster.hpp"

#include <GLFW/glfw3.h>
#include <atomic>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <imgui.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Uhr = std::chrono::steady_clock;

// start_ns is a steady_clock reading taken by the parent process. On Linux that clock is shared by
// all processes, so the child can subtract it: a difference of 250000000 ns gives 250.0 ms.
double ms_seit(long long start_ns) {
    long long jetzt =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Uhr::now().time_since_epoch()).count();
    return (jetzt - start_ns) / 1e6;
}

// The bare window: the backends' usual loop, but waiting for events like ours does.
int nackt(long long start_ns, int sekunden) {
    // A failure returns without printing, so the parent's sscanf finds no numbers and messen
    // reports false.
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* w = glfwCreateWindow(400, 800, "nackt", nullptr, nullptr);
    if (!w) return 1;
    glfwMakeContextCurrent(w);
    glfwSwapInterval(1);
    ImGui::CreateContext();
    // Without an ini file no window layout is loaded from or saved to the working directory, so
    // earlier runs have no influence.
    ImGui::GetIO().IniFilename = nullptr;
    // Both backends need the ImGui context and a current GL context, so they follow those calls.
    ImGui_ImplGlfw_InitForOpenGL(w, true);
    ImGui_ImplOpenGL3_Init("#version 150");
    long bilder = 0;
    auto bild = [&] {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        ImGui::Begin("VeltoVPN");
        ImGui::TextUnformatted("Willkommen bei VeltoVPN");
        ImGui::Button("Mit VeltoID anmelden");
        ImGui::End();
        ImGui::Render();
        int fw, fh;
        // The viewport is in pixels, which can differ from the window's 400 x 800 on a scaled
        // display.
        glfwGetFramebufferSize(w, &fw, &fh);
        glViewport(0, 0, fw, fh);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(w);
        ++bilder;
    };
    bild();
    // messen parses this line and the "bilder" line with one sscanf, so their wording and order
    // must match its format.
    std::printf("erstes_bild_ms %.1f\n", ms_seit(start_ns));
    long nach_erstem = bilder;
    auto ende = Uhr::now() + std::chrono::seconds(sekunden);
    // Sleeps for the remaining time and draws only if an event ends the wait early. With 10 s and
    // one event after 4 s, one frame is drawn and the next wait lasts 6 s.
    while (Uhr::now() < ende) {
        glfwWaitEventsTimeout(std::chrono::duration<double>(ende - Uhr::now()).count());
        if (Uhr::now() < ende) bild();
    }
    std::printf("bilder %ld\n", bilder - nach_erstem);
    // _Exit does not flush stdio, and stdout is a pipe here, so without this call the parent would
    // read nothing.
    std::fflush(stdout);
    std::_Exit(0);
}

int velto(long long start_ns, int sekunden) {
    auto f = Fenster::oeffnen({"VeltoVPN", "veltovpn", 400, 800, 360, 600, std::nullopt});
    if (!f) return 1;
    Fenster& fenster = **f;
    Erstellkontext ek{fenster.plan(), fenster.skala(),
                      [&](const RgbaBild& b) -> std::optional<ImTextureID> {
                          return fenster.textur_hochladen(b);
                      }};
    auto app = app_erstellen(ek, false);
    // -1 means that no frame has been noted yet; the first pass of the loop replaces it.
    long erstes = -1;
    std::atomic<bool> weiter = true;
    GLFWwindow* w = fenster.griff();
    std::thread wecker;
    fenster.schleife([&] {
        app->zeichnen();
        if (erstes < 0) {
            erstes = fenster.bilder();
            std::printf("erstes_bild_ms %.1f\n", ms_seit(start_ns));
            // The idle period starts with the first frame, so startup does not shorten it. The
            // thread refers to locals of this function, which stay alive because it is joined
            // below.
            wecker = std::thread([&, sekunden] {
                std::this_thread::sleep_for(std::chrono::seconds(sekunden));
                // The close flag is set before the redraw request, so a loop woken by that request
                // already finds it.
                glfwSetWindowShouldClose(w, GLFW_TRUE);
                fenster.plan()->neu_zeichnen();
            });
        }
    });
    wecker.join();
    // The frame that drew the first one is not idle; the closing request adds none.
    std::printf("bilder %ld\n", fenster.bilder() - erstes - 1);
    std::fflush(stdout);
    std::_Exit(0); // the status poll never ends
}

struct Ergebnisse {
    double erstes_bild_ms = 0;
    long bilder = 0;
    long rss_kb = 0;
};

// Runs this program again in the given mode, collects its output through a pipe and fills m.
// Success means that both numbers were read; the exit status is not consulted.
bool messen(const char* selbst, const char* art, int sekunden, Ergebnisse& m) {
    int rohr[2];
    if (pipe(rohr) != 0) return false;
    // Read before fork, so creating the process and loading the program count towards the first
    // frame.
    long long start =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Uhr::now().time_since_epoch()).count();
    pid_t kind = fork();
    if (kind == 0) {
        dup2(rohr[1], 1);
        close(rohr[0]);
        std::string s = std::to_string(start), d = std::to_string(sekunden);
        // Program name, mode, start time and seconds make argc 4, which is what main checks to
        // recognise a child.
        execl(selbst, selbst, art, s.c_str(), d.c_str(), nullptr);
        // Reached only if execl fails. _exit leaves the stdio buffers inherited from the parent
        // unflushed.
        _exit(127);
    }
    // As long as the parent holds a write end, read would never report the end of the data.
    close(rohr[1]);
    std::string aus;
    char puffer[512];
    // Draining the pipe before waiting keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;)
        aus.append(puffer, n);
    close(rohr[0]);
    int status = 0;
    rusage r{};
    // wait4 returns the usage of this one child; Linux gives ru_maxrss in kilobytes.
    wait4(kind, &status, 0, &r);
    m.rss_kb = r.ru_maxrss;
    return std::sscanf(aus.c_str(), "erstes_bild_ms %lf\nbilder %ld", &m.erstes_bild_ms,
                       &m.bilder) == 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "nackt") == 0)
        return nackt(std::atoll(argv[2]), std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "velto") == 0)
        return velto(std::atoll(argv[2]), std::atoi(argv[3]));
    int sekunden = argc > 1 ? std::atoi(argv[1]) : 10;
    Ergebnisse n, v;
    // The windows run one after the other, so they do not compete. The /proc path works whatever
    // directory or name the program was started with.
    if (!messen("/proc/self/exe", "nackt", sekunden, n) ||
        !messen("/proc/self/exe", "velto", sekunden, v)) {
        std::fprintf(stderr, "Messung fehlgeschlagen (läuft eine Anzeige?)\n");
        return 1;
    }
    std::printf("%-28s %12s %12s %8s\n", "", "nackt", "VeltoVPN", "Faktor");
    std::printf("%-28s %9ld kB %9ld kB %7.2fx  (Ziel <= 1.3)\n", "Spitzen-RSS", n.rss_kb, v.rss_kb,
                double(v.rss_kb) / n.rss_kb);
    std::printf("%-28s %9.1f ms %9.1f ms %7.2fx  (Ziel <= 1.5)\n", "Zeit bis zum ersten Bild",
                n.erstes_bild_ms, v.erstes_bild_ms, v.erstes_bild_ms / n.erstes_bild_ms);
    // Shows no factor, since the bare window may well count 0 frames.
    std::printf("%-28s %12ld %12ld           (Ziel: etwa %d, aus der Statusabfrage)\n",
                ("Bilder in " + std::to_string(sekunden) + " s Ruhe").c_str(), n.bilder, v.bilder,
                sekunden);
    return 0;
}
