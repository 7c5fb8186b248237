/*
 * Opens a GLFW window with an OpenGL context and ImGui on top, and draws frames only when
 * something asks for one. Input callbacks report to takt_, the shared plan_ supplies repaint
 * deadlines, and the loop sleeps in GLFW's event wait until there is work. Layout is in points
 * while GL works in pixels, with skala_ as the factor between them. The loop and the single-frame
 * capture share one drawing routine, which leaves the buffer swap to them.
 */
#include "gui/fenster.hpp"

// Windows' GL header stops at OpenGL 1.1; GL_CLAMP_TO_EDGE and friends come from glext.h.
#define GLFW_INCLUDE_GLEXT
#include <GLFW/glfw3.h>
#include <algorithm>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace {

// GLFW owns the text and may drop it at the next error or on termination, so a copy is returned.
// The fallback also covers an empty text.
std::string glfw_fehler(const char* ersatz) {
    const char* text = nullptr;
    glfwGetError(&text);
    return text && *text ? text : ersatz;
}

} // namespace

Ergebnis<std::unique_ptr<Fenster>> Fenster::oeffnen(const Fensterbeschreibung& b) {
    if (!glfwInit()) return fehler(glfw_fehler("Fenstersystem nicht verfügbar"));
    // From here on an early return destroys f, whose destructor undoes what was set up so far. The
    // error text is copied before that, since the destructor also terminates GLFW.
    std::unique_ptr<Fenster> f(new Fenster);

    float sx = 1, sy = 1;
    if (GLFWmonitor* m = glfwGetPrimaryMonitor()) glfwGetMonitorContentScale(m, &sx, &sy);
    // A scale of zero or less counts as 1. At a scale of 1.5 a width of 400 points asks for a
    // window 600 pixels wide.
    f->skala_ = sx > 0 ? sx : 1.0f;
    float sy_ok = sy > 0 ? sy : 1.0f;

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, b.app_id.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, b.app_id.c_str());
    f->fenster_ =
        glfwCreateWindow(int(std::lround(b.breite * f->skala_)), int(std::lround(b.hoehe * sy_ok)),
                         b.titel.c_str(), nullptr, nullptr);
    if (!f->fenster_) return fehler(glfw_fehler("Fenster konnte nicht erstellt werden"));
    glfwSetWindowSizeLimits(f->fenster_, int(std::lround(b.min_breite * f->skala_)),
                            int(std::lround(b.min_hoehe * sy_ok)), GLFW_DONT_CARE, GLFW_DONT_CARE);
    if (b.icon) {
        GLFWimage icon{b.icon->breite, b.icon->hoehe,
                       const_cast<unsigned char*>(b.icon->pixel.data())};
        glfwSetWindowIcon(f->fenster_, 1, &icon);
    }
    glfwMakeContextCurrent(f->fenster_);
    glfwSwapInterval(1);

    // glfwPostEmptyEvent may be called from any thread, so the plan can wake the loop out of its
    // event wait.
    f->plan_ = std::make_shared<Zeichenplan>([] { glfwPostEmptyEvent(); });
    f->takt_.emplace(f->plan_);

    // Our callbacks first: the ImGui backend chains to them, so every input also marks a frame.
    glfwSetWindowUserPointer(f->fenster_, f.get());
    glfwSetCursorPosCallback(f->fenster_, [](GLFWwindow* w, double, double) { eingabe(w); });
    glfwSetMouseButtonCallback(f->fenster_, [](GLFWwindow* w, int, int, int) { eingabe(w); });
    glfwSetScrollCallback(f->fenster_, [](GLFWwindow* w, double, double) { eingabe(w); });
    glfwSetKeyCallback(f->fenster_, [](GLFWwindow* w, int, int, int, int) { eingabe(w); });
    glfwSetCharCallback(f->fenster_, [](GLFWwindow* w, unsigned) { eingabe(w); });
    glfwSetWindowFocusCallback(f->fenster_, [](GLFWwindow* w, int) { eingabe(w); });
    glfwSetCursorEnterCallback(f->fenster_, [](GLFWwindow* w, int) { eingabe(w); });
    glfwSetWindowSizeCallback(f->fenster_, [](GLFWwindow* w, int, int) { eingabe(w); });
    glfwSetFramebufferSizeCallback(f->fenster_, [](GLFWwindow* w, int, int) { eingabe(w); });
    glfwSetWindowRefreshCallback(f->fenster_, [](GLFWwindow* w) { eingabe(w); });

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing of the window is kept between runs
    // Buttons can be reached with Tab and pressed with Space or Enter.
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    io.LogFilename = nullptr;
    f->imgui_glfw_ = ImGui_ImplGlfw_InitForOpenGL(f->fenster_, true);
    f->imgui_gl_ = ImGui_ImplOpenGL3_Init("#version 150");
    if (!f->imgui_glfw_ || !f->imgui_gl_) return fehler("OpenGL-Renderer konnte nicht starten");
    return f;
}

Fenster::~Fenster() {
    // The plan is shared and can outlive the window, so it is switched off while GLFW still runs;
    // its waker must not be called after glfwTerminate.
    if (plan_) plan_->abschalten();
    // After a failed start the ImGui context or a backend may not exist. The GL backend goes first
    // because it needs the GL context, which disappears with the window.
    if (ImGui::GetCurrentContext()) {
        if (imgui_gl_) ImGui_ImplOpenGL3_Shutdown();
        if (imgui_glfw_) ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
    }
    if (fenster_) glfwDestroyWindow(fenster_);
    glfwTerminate();
}

// GLFW callbacks are plain functions, so the object comes from the window's user pointer.
void Fenster::eingabe(GLFWwindow* w) {
    auto* f = static_cast<Fenster*>(glfwGetWindowUserPointer(w));
    if (f && f->takt_) f->takt_->eingabe();
}

ImTextureID Fenster::textur_hochladen(const RgbaBild& bild) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bild.breite, bild.hoehe, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bild.pixel.data());
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id));
}

// The backends fill io first, then the sizes are converted, because ImGui::NewFrame reads them.
// The frame stays in the back buffer until the caller swaps.
void Fenster::zeichnen(const std::function<void()>& bild) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    // The backend measures in window pixels; the program lays out in points.
    ImGuiIO& io = ImGui::GetIO();
    int w = 0, h = 0, fw = 0, fh = 0;
    glfwGetWindowSize(fenster_, &w, &h);
    glfwGetFramebufferSize(fenster_, &fw, &fh);
    io.DisplaySize = ImVec2(w / skala_, h / skala_);
    // A minimised window can report size 0, which would divide by zero here.
    if (w > 0 && h > 0)
        io.DisplayFramebufferScale = ImVec2(fw / io.DisplaySize.x, fh / io.DisplaySize.y);
    if (io.MousePos.x > -FLT_MAX && io.MousePos.y > -FLT_MAX)
        io.MousePos = ImVec2(io.MousePos.x / skala_, io.MousePos.y / skala_);
    ImGui::NewFrame();
    bild();
    ImGui::Render();
    glViewport(0, 0, fw, fh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ++bilder_;
    // The GL texture now holds the font pixels; the CPU copies are not needed again.
    if (bilder_ == 1) io.Fonts->ClearTexData();
}

void Fenster::schleife(const std::function<void()>& bild) {
    using Uhr = Zeichenplan::Uhr;
    while (!glfwWindowShouldClose(fenster_)) {
        // Waiting input gets no sleep, so events are only polled; otherwise the loop sleeps until
        // the plan's deadline or, without one, until an event arrives.
        if (takt_->eingabe_wartet()) {
            glfwPollEvents();
        } else if (auto frist = plan_->frist()) {
            // A deadline already past gives a negative value, which glfwWaitEventsTimeout does not
            // accept.
            double warten = std::chrono::duration<double>(*frist - Uhr::now()).count();
            if (warten > 0)
                glfwWaitEventsTimeout(warten);
            else
                glfwPollEvents();
        } else {
            glfwWaitEvents();
        }
        if (glfwWindowShouldClose(fenster_)) break;
        if (!takt_->bild_faellig(Uhr::now())) continue;
        zeichnen(bild);
        glfwSwapBuffers(fenster_);
        takt_->gezeichnet();
    }
}

RgbaBild Fenster::aufnehmen(const std::function<void()>& bild) {
    glfwPollEvents();
    zeichnen(bild);
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(fenster_, &fw, &fh);
    RgbaBild aus{fw, fh, std::vector<std::uint8_t>(std::size_t(fw) * fh * 4)};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read before the swap, because the back buffer's content is undefined afterwards.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, fw, fh, GL_RGBA, GL_UNSIGNED_BYTE, aus.pixel.data());
    // GL counts rows from the bottom.
    std::size_t zeile = std::size_t(fw) * 4;
    // Rows trade places from the outside in: with a height of 5, rows 0 and 4 swap, then 1 and 3,
    // and row 2 stays.
    for (int y = 0; y < fh / 2; ++y)
        std::swap_ranges(aus.pixel.begin() + y * zeile, aus.pixel.begin() + (y + 1) * zeile,
                         aus.pixel.begin() + (fh - 1 - y) * zeile);
    glfwSwapBuffers(fenster_);
    return aus;
}
