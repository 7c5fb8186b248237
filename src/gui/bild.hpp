#pragma once
// PNG pictures embedded in the executable, decoded to RGBA.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct RgbaBild {
    int breite = 0;
    int hoehe = 0;
    std::vector<std::uint8_t> pixel; // 4 bytes a pixel, rows top to bottom, straight alpha
};

// Absent when the bytes are not a picture stb_image reads.
std::optional<RgbaBild> png_dekodieren(const unsigned char* daten, std::size_t groesse);

// PNG bytes of the picture, for screenshots.
std::vector<unsigned char> png_kodieren(const RgbaBild& bild);
