/*
 * Turns the body of an update reply into an offer, an empty result or an error. The body is parsed
 * just far enough to get the manifest text and its signature; the manifest itself is read only
 * after the signature has verified, so its file names and version come from signed text. The
 * version is compared last, which means that a faulty reply is an error even when it offers
 * nothing newer.
 */
#include "update/antwort.hpp"

#include "datensaetze/json.hpp"
#include "grundlagen/leerraum.hpp"
#include "kodierung/base64.hpp"
#include "update/signatur.hpp"
#include "update/version.hpp"

Ergebnis<std::optional<UpdateAngebot>> update_antwort_pruefen(std::string_view body,
                                                              std::string_view schluessel,
                                                              std::string_view eigene_version) {
    // Parsed whole first: of two equal keys the last counts.
    auto antwort = json::parsen(body);
    if (!antwort || antwort->art != json::Wert::Art::Objekt) {
        return update_angaben_ungueltig(antwort);
    }
    const std::string* manifest = json::text_mitglied(*antwort, "manifest");
    // Looked up only when the manifest text exists, so the one null test below covers both
    // members.
    const std::string* sig = manifest ? json::text_mitglied(*antwort, "sig") : nullptr;
    if (sig == nullptr) return update_angaben_ungueltig(antwort);

    auto schluessel_bytes = schluessel_lesen(schluessel);
    if (!schluessel_bytes) return fehler("Schlüssel");

    auto signatur = base64_dekodieren(grundlagen::ohne_leerraum(*sig));
    if (!signatur || signatur->size() != 64) return fehler("Signatur ungültig");

    // The signature covers the decoded string exactly as it came, untrimmed.
    if (!signatur_stimmt(*schluessel_bytes, *signatur, *manifest)) {
        return fehler("Update-Signatur stimmt nicht – Update verworfen");
    }

    auto gelesen = manifest_lesen(*manifest);
    if (!gelesen) return update_angaben_ungueltig(gelesen);
    // Both platforms' file names must pass, whichever platform this runs on.
    if (!dateiname_gueltig(gelesen->linux.datei) || !dateiname_gueltig(gelesen->windows.datei)) {
        return update_angaben_ungueltig(gelesen);
    }

    // An equal or older version is a success with an empty optional, which callers must tell apart
    // from an error.
    if (versionen_vergleichen(gelesen->version, eigene_version) <= 0) {
        return std::optional<UpdateAngebot>{};
    }
    return std::optional<UpdateAngebot>{UpdateAngebot{std::move(*gelesen), *manifest, *sig}};
}
