#include "update/suchen.hpp"

#include "update/antwort.hpp"
#include "update/client.hpp"

using namespace std::chrono_literals;

namespace {
// A version description with its notes is a few kilobytes; anything far beyond is not one.
constexpr std::size_t ANTWORT_GRENZE = 1024 * 1024;
} // namespace

Ergebnis<std::optional<UpdateAngebot>> update_suchen(const Einstellungen& e) {
    auto client = update_client(e);
    if (!client) return client.als_fehler();
    http::Anfrage anfrage;
    anfrage.url = e.update_url;
    anfrage.zeitlimit = 20s;
    anfrage.max_koerper = ANTWORT_GRENZE;
    http::Antwort a = client->senden(anfrage);
    // The status code is not looked at: only the content and its signature decide.
    if (a.ausgang == http::Ausgang::NichtGesendet) return fehler("Update-Server nicht erreichbar");
    if (a.ausgang != http::Ausgang::Vollstaendig) return update_angaben_ungueltig(a);
    return update_antwort_pruefen(a.koerper, e.update_schluessel, VERSION);
}
