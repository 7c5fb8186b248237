/*
 * Turns the time since a page change into a slowing sideways offset and a rising opacity, without
 * stored state.
 */
#include "gui/seitenwechsel.hpp"

#include <algorithm>

SeitenLage seitenlage(std::optional<Zeitpunkt> seit, float richtung, Zeitpunkt jetzt) {
    if (!seit) return {};
    float u = std::min(sekunden_seit(*seit, jetzt) / SEITENWECHSEL_S, 1.0f);
    if (u >= 1.0f) return {};
    float e = ease_out_kubisch(u);
    return SeitenLage{richtung * (1 - e) * SEITENWECHSEL_PX, e, true};
}
