/*
 * Draws ImGui frames without a window and replays mouse input on the items they recorded. Every
 * frame goes through zeichnen, which hands the stored pointer to ImGui and has the drawing code
 * refill ziele_. The clicking methods look a label up in ziele_, so at least one frame has to be
 * drawn before the first click. Once schleife_nachbilden has attached a pacing, bild tells it
 * about input and draws regardless, while naechstes_bild draws only if the pacing says a frame is
 * due.
 */
#include "gui/kopflos.hpp"

#include "gui/schriften.hpp"
#include "gui/stil.hpp"

#include <algorithm>
#include <cfloat>
#include <imgui_internal.h>

namespace {

ImVec2 mitte(const Klickziel& z) {
    return ImVec2((z.min.x + z.max.x) / 2, (z.min.y + z.max.y) / 2);
}

} // namespace

Kopflos::Kopflos(ImVec2 groesse) {
    kontext_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(kontext_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = groesse;
    io.DeltaTime = 1.0f / 60.0f;
    schriften_laden(*io.Fonts, 1.0f);
    unsigned char* px = nullptr;
    int b = 0, h = 0;
    // Asking for the pixels builds the font atlas, normally the renderer backend's part; the
    // pixels themselves are not used.
    io.Fonts->GetTexDataAsAlpha8(&px, &b, &h);
    stil_setzen(ImGui::GetStyle());
    klickziele_setzen(&ziele_);
}

Kopflos::~Kopflos() {
    ImGui::DestroyContext(kontext_);
}

void Kopflos::schleife_nachbilden(std::shared_ptr<Zeichenplan> plan,
                                  std::function<Zeichenplan::Uhr::time_point()> uhr) {
    takt_.emplace(std::move(plan));
    uhr_ = std::move(uhr);
    // What came before is taken as drawn.
    takt_->bild_faellig(uhr_());
}

void Kopflos::bild(const std::function<void()>& bild) {
    if (!takt_) return zeichnen(bild);
    takt_->eingabe();
    // The answer is dropped: a frame for input is drawn whether or not one was due.
    takt_->bild_faellig(uhr_());
    zeichnen(bild);
    takt_->gezeichnet();
}

bool Kopflos::naechstes_bild(const std::function<void()>& bild) {
    if (!takt_ || !takt_->bild_faellig(uhr_())) return false;
    zeichnen(bild);
    takt_->gezeichnet();
    return true;
}

bool Kopflos::schnell_klicken(std::string_view text, const std::function<void()>& bild_fn) {
    // druecken leaves the button up in gedrueckt_, so the frame drawn here is the one that brings
    // the release. If none is due, the click stays unreported.
    return druecken(text, bild_fn) && naechstes_bild(bild_fn);
}

void Kopflos::zeichnen(const std::function<void()>& bild) {
    ImGui::SetCurrentContext(kontext_);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = maus_;
    io.MouseDown[0] = gedrueckt_;
    // Emptied before drawing, so a lookup finds items of the latest frame only. Pointers from an
    // earlier finden dangle from here on.
    ziele_.liste.clear();
    ziele_.texte.clear();
    ImGui::NewFrame();
    bild();
    ImGui::Render();
}

bool Kopflos::klicken(std::string_view text, const std::function<void()>& bild_fn) {
    if (!druecken(text, bild_fn)) return false;
    bild(bild_fn);
    return true;
}

bool Kopflos::zeigen(std::string_view text, const std::function<void()>& bild_fn) {
    const Klickziel* z = ziele_.finden(text);
    if (!z) return false;
    // The centre is worked out before the next frame clears the list z points into.
    zeiger(mitte(*z), false);
    bild(bild_fn);
    bild(bild_fn);
    return true;
}

bool Kopflos::druecken(std::string_view text, const std::function<void()>& bild_fn) {
    const Klickziel* z = ziele_.finden(text);
    if (!z) return false;
    maus_ = mitte(*z);
    // Hover first: the toolkit only presses an item it saw under the pointer.
    gedrueckt_ = false;
    bild(bild_fn);
    gedrueckt_ = true;
    bild(bild_fn);
    gedrueckt_ = false; // released from the next frame on
    return true;
}

void probefenster(float breite, const std::function<void()>& inhalt) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(breite, 600));
    ImGui::Begin("##test", nullptr, ImGuiWindowFlags_NoDecoration);
    inhalt();
    ImGui::End();
}

// Without a matching vertex ecken is 0 and min stays above max, so check ecken before using the
// corners.
Ausdehnung ausdehnung(ImDrawData* zeichnung, ImU32 farbe) {
    Ausdehnung a;
    for (int l = 0; l < zeichnung->CmdListsCount; ++l)
        for (const ImDrawVert& v : zeichnung->CmdLists[l]->VtxBuffer) {
            if (v.col != farbe) continue;
            a.min = ImVec2(std::min(a.min.x, v.pos.x), std::min(a.min.y, v.pos.y));
            a.max = ImVec2(std::max(a.max.x, v.pos.x), std::max(a.max.y, v.pos.y));
            ++a.ecken;
        }
    return a;
}

std::map<ImU32, int> fensterfarben(const char* name) {
    std::map<ImU32, int> farben;
    ImGuiWindow* fenster = ImGui::FindWindowByName(name);
    // ImGui keeps a window after it stops being drawn; Active tells whether the last frame had it.
    if (!fenster || !fenster->Active) return farben;
    for (const ImDrawVert& v : fenster->DrawList->VtxBuffer)
        if (v.col & IM_COL32_A_MASK) ++farben[v.col];
    return farben;
}
