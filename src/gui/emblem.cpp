#include "gui/emblem.hpp"

#include "gui/app.hpp"
#include "gui/emblem_malen.hpp"

namespace {

Farbe farbe_von(Rgba f) {
    return Farbe{f.r, f.g, f.b, f.a};
}
Rgba rgba_von(Farbe f) {
    return Rgba{f.r, f.g, f.b, f.a};
}

} // namespace

void emblem_zeichnen(App& app, std::uint8_t zustand) {
    EmblemStand stand{app.emblem_zustand, farbe_von(app.emblem_von), farbe_von(app.emblem_farbe),
                      app.emblem_seit};
    EmblemBild bild =
        emblem_berechnen(stand, zustand, app.jetzt, static_cast<float>(ImGui::GetTime()));
    app.emblem_zustand = stand.zustand;
    app.emblem_von = rgba_von(stand.von);
    app.emblem_farbe = rgba_von(stand.farbe);
    app.emblem_seit = stand.seit;
    emblem_malen(bild);
    if (bild.neu_zeichnen && app.kontext) app.kontext->neu_zeichnen_nach(*bild.neu_zeichnen);
}
