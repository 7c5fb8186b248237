#pragma once
// One look for a newer version at the update service, without telling anybody.

#include "datensaetze/manifest.hpp"
#include "einstellungen/einstellungen.hpp"
#include "grundlagen/ergebnis.hpp"

#include <optional>

// The offer when the service has a correctly signed newer version, nothing when it is equal or
// older; an error (the check's own text, never shown) on any failure.
Ergebnis<std::optional<UpdateAngebot>> update_suchen(const Einstellungen& e);
