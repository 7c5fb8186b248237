#pragma once
// Paints a worked-out emblem frame into the current layout.

#include "gui/emblem_rechnung.hpp"

// Takes the 190 px high area across the free width and paints around its centre.
void emblem_malen(const EmblemBild& bild);
