/*
 * Reads a manifest strictly; a repeated known key rejects it.
 */
#include "datensaetze/manifest.hpp"

std::optional<Manifest> manifest_lesen(std::string_view text) {
    return json::aus_text<Manifest>(text);
}
