/*
 * Turns a worked-out emblem frame into draw-list calls. It reserves the area in the layout, then
 * paints from back to front around one centre: halo, wave, core, outline, arc and glyph. Colours,
 * radii and angles come ready from the frame.
 */
#include "gui/emblem_malen.hpp"

#include "gui/farbe_imgui.hpp"
#include "gui/schriften.hpp"

#include <cmath>

static void kreis_malen(ImDrawList* maler, ImVec2 p, const Kreis& k) {
    // A segment count of 0 lets ImGui choose the number from the radius.
    if (k.breite > 0)
        maler->AddCircle(p, k.radius, als_imu32(k.farbe), 0, k.breite);
    else
        maler->AddCircleFilled(p, k.radius, als_imu32(k.farbe), 0);
}

void emblem_malen(const EmblemBild& bild) {
    ImVec2 pos = ImGui::GetCursorScreenPos();
    float breite = ImGui::GetContentRegionAvail().x;
    // Dummy moves the layout cursor on, so the position is read before it; the draw-list calls
    // below take up no layout space themselves.
    ImGui::Dummy(ImVec2(breite, EMBLEM_HOEHE));
    ImVec2 p(pos.x + breite * 0.5f, pos.y + EMBLEM_HOEHE * 0.5f);
    ImDrawList* maler = ImGui::GetWindowDrawList();

    for (const Kreis& k : bild.halo)
        kreis_malen(maler, p, k);
    if (bild.welle) kreis_malen(maler, p, *bild.welle);
    kreis_malen(maler, p, bild.kern);
    kreis_malen(maler, p, bild.kern_rand);
    if (bild.bogen) {
        std::array<ImVec2, std::tuple_size_v<decltype(bild.bogen_winkel)>> punkte;
        for (std::size_t k = 0; k < bild.bogen_winkel.size(); ++k)
            punkte[k] = ImVec2(p.x + BOGEN_RADIUS * std::cos(bild.bogen_winkel[k]),
                               p.y + BOGEN_RADIUS * std::sin(bild.bogen_winkel[k]));
        maler->AddPolyline(punkte.data(), static_cast<int>(punkte.size()), als_imu32(bild.farbe),
                           ImDrawFlags_None, 3.0f);
    }
    // The lock is drawn from the largest baked size, scaled, so its swell stays smooth.
    ImFont* font = schrift_waehlen(bild.glyphe_pt);
    ImVec2 g = font->CalcTextSizeA(bild.glyphe_pt, FLT_MAX, 0, bild.glyphe.c_str());
    if (g.y <= 0) return;
    maler->AddText(font, bild.glyphe_pt, ImVec2(p.x - g.x * 0.5f, p.y - g.y * 0.5f),
                   als_imu32(bild.farbe), bild.glyphe.c_str());
}
