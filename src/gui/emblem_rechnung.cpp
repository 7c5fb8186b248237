/*
 * Computes one emblem frame from the state value, two clocks and the memory kept between frames. A
 * state change starts a 0.7 s fade from the colour last shown, and its progress drives the colour,
 * the wave and the glyph's swell. The toolkit time drives the pulse and the turning arc. Each call
 * updates the memory, so calls must follow the order of the frames.
 */
#include "gui/emblem_rechnung.hpp"

#include "gui/icons.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

Farbe emblem_zielfarbe(std::uint8_t zustand) {
    switch (zustand) {
    case 1:
    case 3:
        return BERNSTEIN;
    case 2:
        return GESCHUETZT;
    default:
        return AKZENT;
    }
}

float ease_out_kubisch(float u) {
    float r = 1.0f - u;
    return 1.0f - r * r * r;
}

static std::uint8_t kanal(std::uint8_t von, std::uint8_t ziel, float e) {
    float v = static_cast<float>(von) + e * (static_cast<float>(ziel) - static_cast<float>(von));
    return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0f, 255.0f));
}

Farbe farbe_mischen(Farbe von, Farbe ziel, float e) {
    return Farbe{kanal(von.r, ziel.r, e), kanal(von.g, ziel.g, e), kanal(von.b, ziel.b, e), 255};
}

std::uint8_t alpha_aus(float x) {
    if (!(x > 0.0f)) return 0; // also NaN
    return static_cast<std::uint8_t>(std::min(x, 255.0f));
}

float sekunden_seit(Zeitpunkt a, Zeitpunkt b) {
    if (b <= a) return 0.0f;
    auto d = std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count();
    return static_cast<float>(d / 1'000'000'000) + static_cast<float>(d % 1'000'000'000) / 1e9f;
}

EmblemBild emblem_berechnen(EmblemStand& stand, std::uint8_t zustand, Zeitpunkt jetzt, float t) {
    if (zustand != stand.zustand) {
        // A fade cut short by a new state runs on from the colour it had reached.
        stand.von = stand.farbe;
        stand.zustand = zustand;
        stand.seit = jetzt;
    }
    EmblemBild bild;
    // Without a start time, as before the first change, the fade counts as finished. 0.35 s after
    // a change u is 0.5 and the eased e already 0.875.
    bild.u = stand.seit ? std::min(sekunden_seit(*stand.seit, jetzt) / 0.7f, 1.0f) : 1.0f;
    float e = ease_out_kubisch(bild.u);
    stand.farbe = farbe_mischen(stand.von, emblem_zielfarbe(zustand), e);
    Farbe c = stand.farbe;
    bild.farbe = c;

    // In state 1 the sine moves f between 0.4 and 1, so the innermost halo alpha swings between 16
    // and 42.
    float f = zustand == 1 ? (std::sin(3.0f * t) * 0.5f + 0.5f) * 0.6f + 0.4f : 1.0f;
    bild.halo = {Kreis{88, mit_alpha(c, alpha_aus(14 * f))},
                 Kreis{72, mit_alpha(c, alpha_aus(28 * f))},
                 Kreis{58, mit_alpha(c, alpha_aus(42 * f))}};
    // The ring starts on the core's edge at radius 46 and grows towards 116 while it thins and
    // fades out.
    if (zustand == 2 && bild.u < 1.0f)
        bild.welle = Kreis{46 + 70 * e, mit_alpha(c, alpha_aus(170 * (1 - e))), 0.5f + 3 * (1 - e)};
    bild.kern = Kreis{46, KARTE};
    bild.kern_rand = Kreis{46, c, 2};
    if (zustand == 1) {
        bild.bogen = true;
        for (std::size_t k = 0; k < bild.bogen_winkel.size(); ++k)
            bild.bogen_winkel[k] = 4.2f * t + static_cast<float>(k) * 1.7f / 28.0f;
    }
    bild.glyphe = zustand == 0 ? ICON_SCHLOSS_OFFEN : ICON_SCHLOSS;
    float pi = std::numbers::pi_v<float>;
    // The size starts and ends at 40 and swells in between: at u = 0.5 it is 40 × 1.136, about
    // 45.4.
    bild.glyphe_pt = 40 * (1 + 0.16f * std::sin(pi * bild.u) * (1 - 0.3f * bild.u));
    if (zustand == 1 || bild.u < 1.0f) bild.neu_zeichnen = std::chrono::milliseconds(16);
    return bild;
}
