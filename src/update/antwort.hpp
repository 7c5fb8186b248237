#pragma once
// Judging the update service's reply: signature, Manifest, file names and version.

#include "datensaetze/manifest.hpp"
#include "grundlagen/ergebnis.hpp"

#include <optional>
#include <string>
#include <string_view>

// Drops whatever went wrong while reading the reply or the Manifest.
template <class F>
Fehler update_angaben_ungueltig(const F&) {
    return fehler("Update-Angaben ungültig");
}

// The offer in the reply body when it is signed by `schluessel` (base64) and newer than
// `eigene_version`; nothing when it is equal or older. The error texts are the check's own and
// never reach the user.
Ergebnis<std::optional<UpdateAngebot>> update_antwort_pruefen(std::string_view body,
                                                              std::string_view schluessel,
                                                              std::string_view eigene_version);
