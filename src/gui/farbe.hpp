#pragma once
// An 8-bit colour with straight (not premultiplied) alpha, the form in which the window's
// colours are written down and in which the painter takes them.

#include <cstdint>

struct Farbe {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    bool operator==(const Farbe&) const = default;
};

// #RRGGBB, opaque.
constexpr Farbe farbe_hex(std::uint32_t rgb) {
    return Farbe{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                 static_cast<std::uint8_t>(rgb), 255};
}

// The same colour at alpha a of 255.
constexpr Farbe mit_alpha(Farbe f, std::uint8_t a) {
    f.a = a;
    return f;
}
