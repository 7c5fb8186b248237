#pragma once
// The window's colours: an 8-bit colour with straight (not premultiplied) alpha, the form in
// which they are written down and in which the painter takes them, and the one palette that the
// theme, the widgets, the pages and the emblem draw from. A colour is written here once; the
// toolkit gets it through farbe_imgui.hpp.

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

// Surfaces, darkest first.
inline constexpr Farbe GRUND = farbe_hex(0x05060D);         // window, central panel
inline constexpr Farbe LEISTE = farbe_hex(0x070818);        // top bar, scroll bar track
inline constexpr Farbe KARTE = farbe_hex(0x0A0D21);         // cards, pop-ups, quiet buttons
inline constexpr Farbe FLAECHE = farbe_hex(0x10132C);       // a widget at rest, chosen row
inline constexpr Farbe FLAECHE_AKTIV = farbe_hex(0x181C3A); // a widget hovered or pressed
inline constexpr Farbe LINIE = farbe_hex(0x1D2033);         // borders and separators

// Text, brightest first.
inline constexpr Farbe HELL = farbe_hex(0xF6F7FB);
inline constexpr Farbe GEDAEMPFT = farbe_hex(0xB5BDD3);
inline constexpr Farbe GRAU = farbe_hex(0x7C86A3);

// Signals.
inline constexpr Farbe AKZENT = farbe_hex(0xFF2137);      // the brand red: unprotected, chosen
inline constexpr Farbe AKZENT_HELL = farbe_hex(0xFF8A93); // the update button's pulsing stroke
inline constexpr Farbe WARNROT = farbe_hex(0xFF3E4B);     // warnings, slow latency
inline constexpr Farbe BERNSTEIN = farbe_hex(0xF7B94A);   // connecting, blocked, middling latency
inline constexpr Farbe GESCHUETZT = farbe_hex(0x22F6C8);  // protected, highspeed, fast latency
