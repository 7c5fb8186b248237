/*
 * Works out the emblem's frame from the fade memory in the App, paints it and books the next frame
 * if needed.
 */
#include "gui/emblem.hpp"

#include "gui/app.hpp"
#include "gui/emblem_malen.hpp"

void emblem_zeichnen(App& app, std::uint8_t zustand) {
    EmblemBild bild =
        emblem_berechnen(app.emblem, zustand, app.jetzt, static_cast<float>(ImGui::GetTime()));
    emblem_malen(bild);
    if (bild.neu_zeichnen && app.kontext) app.kontext->neu_zeichnen_nach(*bild.neu_zeichnen);
}
