#pragma once
// Builds the App once, before the first frame: fonts, theme, status poll, channel, konto.json,
// logo.

#include "gui/app.hpp"
#include "gui/bild.hpp"

#include <functional>
#include <memory>
#include <optional>

// What the window hands over at creation: the toolkit context, its scale (pixels per point) and
// how a picture becomes a texture.
struct Erstellkontext {
    Kontextgriff kontext;
    float skala = 1.0f;
    std::function<std::optional<ImTextureID>(const RgbaBild&)> textur_hochladen;
};

std::unique_ptr<App> app_erstellen(const Erstellkontext& ek, bool verbinden_beim_start,
                                   Anbindung anbindung = anbindung_standard());
