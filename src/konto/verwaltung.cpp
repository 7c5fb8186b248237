// The exchanges with the management service, each authorised by a bearer access token.
#include "kodierung/prozent.hpp"
#include "konto/api.hpp"

namespace {

const char* const NICHT_ERREICHBAR = "VeltoVPN nicht erreichbar";

// One request with the bearer token; absent when it was not sent (or no client could be built).
std::optional<http::Antwort> senden(const Einstellungen& e, std::string methode, std::string pfad,
                                    const std::string& zugang, std::string json_koerper = {}) {
    auto client = api_client(e);
    if (!client) return std::nullopt;
    http::Anfrage a;
    a.methode = std::move(methode);
    // `pfad` is appended as it stands: callers bring the leading slash and any percent-encoding.
    a.url = e.api_basis + pfad;
    a.kopfzeilen = {"Authorization: Bearer " + zugang};
    // GET and DELETE pass no body here and so go out without a Content-Type.
    if (!json_koerper.empty()) {
        a.kopfzeilen.push_back("Content-Type: application/json");
        a.koerper = std::move(json_koerper);
    }
    auto antwort = client->senden(a);
    // Only a request that was never sent counts as absent; other outcomes are left for
    // `antwort_pruefen` to judge.
    if (antwort.ausgang == http::Ausgang::NichtGesendet) return std::nullopt;
    return antwort;
}

// GET of a list that stands under the member `name` of the reply object.
template <class T>
Ergebnis<std::vector<T>> liste_laden(const Einstellungen& e, const char* pfad, const char* name,
                                     const std::string& zugang, const char* ungueltig) {
    auto a = senden(e, "GET", pfad, zugang);
    if (!a) return fehler(NICHT_ERREICHBAR);
    auto wert = antwort_pruefen(*a);
    if (!wert) return wert.als_fehler();
    const json::Wert* m = json::mitglied(*wert, name);
    // A missing member and one that does not convert to the list both end in the caller's
    // `ungueltig` text.
    auto liste = m ? json::aus_wert<std::vector<T>>(*m) : std::nullopt;
    if (!liste) return fehler(ungueltig);
    return std::move(*liste);
}

} // namespace

Ergebnis<std::vector<Server>> serverliste_laden(const std::string& zugang, const Einstellungen& e) {
    // The path and the member name are separate arguments: the reply to "/server" must be an
    // object holding its list under "server".
    return liste_laden<Server>(e, "/server", "server", zugang, "Serverliste ungültig");
}

Ergebnis<std::vector<GeraetInfo>> geraete_laden(const std::string& zugang, const Einstellungen& e) {
    return liste_laden<GeraetInfo>(e, "/geraete", "geraete", zugang, "Geräteliste ungültig");
}

Ergebnis<GeraetInfo> geraet_registrieren(const std::string& zugang, const std::string& pubkey,
                                         const Einstellungen& e) {
    // The body is an object with the single member "pubkey"; the secret half never enters this
    // function.
    json::Schreiber s;
    s.objekt_anfang();
    s.schluessel("pubkey");
    s.wert(pubkey);
    s.objekt_ende();
    auto a = senden(e, "POST", "/geraete", zugang, std::move(s.text()));
    if (!a) return fehler(NICHT_ERREICHBAR);
    auto wert = antwort_pruefen(*a);
    if (!wert) return wert.als_fehler();
    // `neues_geraet` takes id, name and both addresses from this reply, so one that cannot be read
    // fails the registration.
    auto info = geraet_info_lesen(*wert);
    if (!info) return fehler("Antwort ungültig");
    return std::move(*info);
}

Ergebnis<void> geraet_entfernen(const std::string& zugang, const std::string& id,
                                const Einstellungen& e) {
    // The id becomes part of the URL path, so it is encoded first; a raw "a?b" would end the path
    // after the a.
    auto a = senden(e, "DELETE", "/geraete/" + prozent_kodieren(id), zugang);
    if (!a) return fehler(NICHT_ERREICHBAR);
    // Only success or failure matters here; the reply's value is not used.
    auto wert = antwort_pruefen(*a);
    if (!wert) return wert.als_fehler();
    return {};
}
