/*
 * Converts between PNG bytes and RGBA pixels in memory through stb, copying the results into
 * vectors the caller owns.
 */
#include "gui/bild.hpp"

#include <climits>
#include <cstring>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

std::optional<RgbaBild> png_dekodieren(const unsigned char* daten, std::size_t groesse) {
    // stb takes the length as int, so larger sizes are refused before the cast.
    if (!daten || groesse == 0 || groesse > INT_MAX) return std::nullopt;
    int b = 0, h = 0, kanaele = 0;
    unsigned char* px =
        stbi_load_from_memory(daten, static_cast<int>(groesse), &b, &h, &kanaele, 4);
    if (!px) return std::nullopt;
    // Widening first keeps the product out of int; 2 by 3 pixels give 24 bytes.
    RgbaBild bild{b, h, std::vector<std::uint8_t>(px, px + std::size_t(b) * h * 4)};
    stbi_image_free(px);
    return bild;
}

std::vector<unsigned char> png_kodieren(const RgbaBild& bild) {
    std::vector<unsigned char> aus;
    // Appends, because the writer may deliver the output in pieces.
    auto schreiben = [](void* ziel, void* daten, int laenge) {
        auto* v = static_cast<std::vector<unsigned char>*>(ziel);
        auto* d = static_cast<unsigned char*>(daten);
        v->insert(v->end(), d, d + laenge);
    };
    stbi_write_png_to_func(schreiben, &aus, bild.breite, bild.hoehe, 4, bild.pixel.data(),
                           bild.breite * 4);
    return aus;
}
