// konto.json on disk: path, saving through konto.neu, reading at start, protected secrets.
#include "konto/konto_datei.hpp"

#include "grundlagen/utf8.hpp"
#include "kodierung/base64.hpp"
#include "plattform/plattform.hpp"

#include <sodium.h>

namespace {

std::optional<std::string> schuetzen(const std::string& klar) {
    auto g = plattform::daten_schuetzen(klar);
    if (!g) return std::nullopt;
    return std::string(GESCHUETZT) + base64_standard(std::string_view(*g));
}

// A plain value stays as it is; a protected one must open to valid UTF-8.
bool entschuetzen(std::string& wert) {
    if (wert.compare(0, GESCHUETZT.size(), GESCHUETZT) != 0) return true;
    auto roh = base64_dekodieren(std::string_view(wert).substr(GESCHUETZT.size()));
    if (!roh) return false;
    auto klar = plattform::daten_entschuetzen(*roh);
    if (!klar || !grundlagen::utf8_gueltig(*klar)) return false;
    wert = std::move(*klar);
    return true;
}

// konto.json -> konto.neu: the extension of the file name replaced.
std::string neu_pfad(const std::string& pfad) {
    auto schnitt = pfad.find_last_of("/\\");
    auto punkt = pfad.find_last_of('.');
    if (punkt == std::string::npos || (schnitt != std::string::npos && punkt < schnitt)) {
        return pfad + ".neu";
    }
    return pfad.substr(0, punkt) + ".neu";
}

// The file may be something the reading refuses for its kind or size (a pipe or a link some
// tool set up, an outsized file), or one the system will not let us read just now (access
// denied, another program holding it without sharing, an I/O error): each may still hold the
// account. Replacing it would destroy what this program could not even look at, so the same
// read as at start is tried again; only a missing file, and one whose bytes can be read (an
// account, or content that is not one), are written over.
bool nicht_ersetzen(const std::string& pfad) {
    return !plattform::datei_lesen_begrenzt(pfad, KONTO_GRENZE) &&
           plattform::datei_angabe(pfad).art != plattform::Dateiart::Fehlt;
}

} // namespace

std::string konto_pfad() {
    std::string basis = plattform::ordner_roaming().value_or(".");
    return plattform::pfad_verbinden(plattform::pfad_verbinden(basis, "veltovpn"), "konto.json");
}

std::optional<std::string> daten_text(const Daten& daten) {
    if (sodium_init() < 0) return std::nullopt;
    Daten d = daten;
    if (d.refresh_token) {
        auto g = schuetzen(*d.refresh_token);
        if (!g) return std::nullopt;
        d.refresh_token = std::move(*g);
    }
    if (d.geraet) {
        auto g = schuetzen(d.geraet->private_key);
        if (!g) return std::nullopt;
        d.geraet->private_key = std::move(*g);
    }
    return json::eingerueckt(d);
}

void daten_speichern(const Daten& daten) {
    daten_speichern_nach(konto_pfad(), daten);
}

void daten_speichern_nach(const std::string& pfad, const Daten& daten) {
    if (nicht_ersetzen(pfad)) return;
    if (auto ordner = plattform::elternordner(pfad)) (void)plattform::ordner_anlegen(*ordner);
    auto text = daten_text(daten);
    if (!text) return;
    const std::string neu = neu_pfad(pfad);
    // datei_schreiben makes konto.neu afresh, whatever stood there, and flushes it: once
    // renamed, konto.json is never empty or cut short, and the text went nowhere else.
    if (!plattform::datei_schreiben(neu, *text, true)) return;
    (void)plattform::datei_ersetzen(neu, pfad);
}

std::optional<Daten> daten_aus_text(std::string_view text) {
    if (sodium_init() < 0) return std::nullopt;
    auto d = json::aus_text<Daten>(text);
    if (!d) return std::nullopt;
    if (d->refresh_token && !entschuetzen(*d->refresh_token)) return std::nullopt;
    if (d->geraet && !entschuetzen(d->geraet->private_key)) return std::nullopt;
    return d;
}

Daten daten_laden() {
    return daten_laden_von(konto_pfad());
}

Daten daten_laden_von(const std::string& pfad) {
    auto bytes = plattform::datei_lesen_begrenzt(pfad, KONTO_GRENZE);
    if (!bytes) return Daten{};
    return daten_aus_text(*bytes).value_or(Daten{});
}
