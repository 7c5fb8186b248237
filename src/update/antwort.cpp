#include "update/antwort.hpp"

#include "ipc/json.hpp"
#include "update/signatur.hpp"
#include "update/version.hpp"

namespace {
const json::Wert* text_mitglied(const json::Wert& objekt, std::string_view name) {
    const json::Wert* w = json::mitglied(objekt, name);
    return w != nullptr && w->art == json::Wert::Art::Text ? w : nullptr;
}
} // namespace

Ergebnis<std::optional<UpdateAngebot>> update_antwort_pruefen(std::string_view body,
                                                              std::string_view schluessel,
                                                              std::string_view eigene_version) {
    // Parsed whole first: of two equal keys the last counts.
    auto antwort = json::parsen(body);
    if (!antwort || antwort->art != json::Wert::Art::Objekt) {
        return update_angaben_ungueltig(antwort);
    }
    const json::Wert* manifest = text_mitglied(*antwort, "manifest");
    const json::Wert* sig = manifest ? text_mitglied(*antwort, "sig") : nullptr;
    if (sig == nullptr) return update_angaben_ungueltig(antwort);

    auto schluessel_bytes = schluessel_lesen(schluessel);
    if (!schluessel_bytes) return fehler("Schlüssel");

    auto signatur = base64_dekodieren(leerraum_kuerzen(sig->text));
    if (!signatur || signatur->size() != 64) return fehler("Signatur ungültig");

    // The signature covers the decoded string exactly as it came, untrimmed.
    if (!signatur_stimmt(*schluessel_bytes, *signatur, manifest->text)) {
        return fehler("Update-Signatur stimmt nicht – Update verworfen");
    }

    auto gelesen = manifest_lesen(manifest->text);
    if (!gelesen) return update_angaben_ungueltig(gelesen);
    if (!dateiname_gueltig(gelesen->linux.datei) || !dateiname_gueltig(gelesen->windows.datei)) {
        return update_angaben_ungueltig(gelesen);
    }

    if (versionen_vergleichen(gelesen->version, eigene_version) <= 0) {
        return std::optional<UpdateAngebot>{};
    }
    return std::optional<UpdateAngebot>{
        UpdateAngebot{std::move(*gelesen), manifest->text, sig->text}};
}
