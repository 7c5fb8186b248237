#include "gui/schriften.hpp"

#include "gui/eingebettet.hpp"
#include "gui/icons.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Every size the pages use; 45 is only the emblem's lock, drawn scaled between 40 and 45.
constexpr float GROESSEN[] = {10.5f, 12.0f, 14.5f, 17.0f, 18.0f, 19.0f, 20.0f, 22.0f, 24.0f};
constexpr float SCHLOSS_GROESSE = 45.0f;
// Bold only where the pages set strong text; fewer fonts make a faster start.
constexpr float FETT_GROESSEN[] = {14.5f, 18.0f, 20.0f, 22.0f, 24.0f};

// Latin-1 for German text and the punctuation the texts use: dashes, quotes, bullet, ellipsis,
// euro sign.
constexpr ImWchar TEXT_ZEICHEN[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2018, 0x201E, 0x2022,
                                    0x2022, 0x2026, 0x2026, 0x20AC, 0x20AC, 0};

const std::vector<ImWchar>& icon_bereiche(bool nur_schloesser) {
    static const std::vector<ImWchar> alle = [] {
        std::vector<ImWchar> v;
        for (ImWchar c : ICON_ZEICHEN) {
            v.push_back(c);
            v.push_back(c);
        }
        v.push_back(0);
        return v;
    }();
    static const std::vector<ImWchar> schloesser = {0xE308, 0xE308, 0xE30A, 0xE30A, 0};
    return nur_schloesser ? schloesser : alle;
}

// The font's name in the atlas carries its cut, so a lookup needs no table of our own.
const char* schnitt_name(Schnitt s) {
    switch (s) {
    case Schnitt::Fett:
        return "fett";
    case Schnitt::Mono:
        return "mono";
    default:
        return "text";
    }
}

// ImGui copies font bytes it does not own and frees bytes it owns. Handing the bytes over as
// owned avoids the copy; taking ownership back right after keeps it from freeing embedded data.
void ohne_kopie(ImFontAtlas& atlas, const unsigned char* daten, std::size_t groesse, float pixel,
                ImFontConfig cfg, const ImWchar* bereiche) {
    cfg.FontDataOwnedByAtlas = true;
    atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(daten), static_cast<int>(groesse), pixel,
                               &cfg, bereiche);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
}

void hinzufuegen(ImFontAtlas& atlas, Schnitt schnitt, float punkte, float skala,
                 const ImWchar* text_bereiche, bool mit_icons, bool nur_schloesser) {
    const unsigned char* daten = schnitt == Schnitt::Fett   ? schrift_text_fett
                                 : schnitt == Schnitt::Mono ? schrift_mono
                                                            : schrift_text;
    std::size_t groesse = schnitt == Schnitt::Fett   ? schrift_text_fett_groesse
                          : schnitt == Schnitt::Mono ? schrift_mono_groesse
                                                     : schrift_text_groesse;
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    std::snprintf(cfg.Name, sizeof cfg.Name, "%s %.1f", schnitt_name(schnitt), punkte);
    ohne_kopie(atlas, daten, groesse, punkte * skala, cfg, text_bereiche);
    if (!mit_icons) return;
    ImFontConfig icons;
    icons.MergeMode = true;
    icons.OversampleH = 1;
    icons.OversampleV = 1;
    icons.PixelSnapH = true;
    // Icons sit on the text's baseline; Phosphor's glyphs fill the em box, so they need no offset.
    ohne_kopie(atlas, schrift_phosphor, schrift_phosphor_groesse, punkte * skala, icons,
               icon_bereiche(nur_schloesser).data());
}

float punkte_von(const ImFont* f) {
    float skala = ImGui::GetIO().FontGlobalScale;
    return f->FontSize * (skala > 0 ? skala : 1.0f);
}

} // namespace

float textgroesse(Textstil stil) {
    switch (stil) {
    case Textstil::Klein:
        return 12.0f;
    case Textstil::Ueberschrift:
        return 20.0f;
    default:
        return 14.5f;
    }
}

void schriften_laden(ImFontAtlas& atlas, float skala) {
    if (!(skala > 0)) skala = 1.0f;
    atlas.Clear();
    // Body text first: it becomes the atlas's default font.
    hinzufuegen(atlas, Schnitt::Normal, 14.5f, skala, TEXT_ZEICHEN, true, false);
    for (float g : GROESSEN)
        if (g != 14.5f) hinzufuegen(atlas, Schnitt::Normal, g, skala, TEXT_ZEICHEN, true, false);
    for (float g : FETT_GROESSEN)
        hinzufuegen(atlas, Schnitt::Fett, g, skala, TEXT_ZEICHEN, true, false);
    hinzufuegen(atlas, Schnitt::Mono, textgroesse(Textstil::Mono), skala, TEXT_ZEICHEN, false,
                false);
    static constexpr ImWchar NUR_LEER[] = {0x0020, 0x0020, 0};
    hinzufuegen(atlas, Schnitt::Normal, SCHLOSS_GROESSE, skala, NUR_LEER, true, true);
    atlas.Build();
    // Baked at pixel size, shown at point size: layout stays in points on every monitor.
    ImGui::GetIO().FontGlobalScale = 1.0f / skala;
}

ImFont* schrift_waehlen(float punkte, Schnitt schnitt) {
    ImFont* beste = nullptr;
    float abstand = INFINITY;
    const char* name = schnitt_name(schnitt);
    std::size_t laenge = std::strlen(name);
    for (ImFont* f : ImGui::GetIO().Fonts->Fonts) {
        if (!f->ConfigData || std::strncmp(f->ConfigData->Name, name, laenge) != 0) continue;
        float d = std::fabs(punkte_von(f) - punkte);
        if (d < abstand) {
            abstand = d;
            beste = f;
        }
    }
    return beste ? beste : ImGui::GetFont();
}

ImFont* schrift_waehlen(Textstil stil) {
    return schrift_waehlen(textgroesse(stil),
                           stil == Textstil::Mono ? Schnitt::Mono : Schnitt::Normal);
}
