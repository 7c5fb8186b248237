// The client of both services and the exchanges with the sign-in service.
#include "konto/api.hpp"

#include "konto/anmeldung_werte.hpp"

#include <chrono>

namespace {

// The first text is for a request that never went out, the second for a reply whose body gives no
// JSON value.
const char* const VELTOID_NICHT_ERREICHBAR = "VeltoID nicht erreichbar";
const char* const VELTOID_UNGUELTIG = "Ungültige Antwort von VeltoID";

const char* const FORM = "Content-Type: application/x-www-form-urlencoded";

// One form POST to the sign-in service; absent when the client cannot be built.
std::optional<http::Antwort> veltoid_senden(const Einstellungen& e, const std::string& pfad,
                                            std::string koerper) {
    auto client = api_client(e);
    if (!client) return std::nullopt;
    http::Anfrage a;
    a.methode = "POST";
    a.url = e.id_basis + pfad;
    a.kopfzeilen = {FORM};
    a.koerper = std::move(koerper);
    return client->senden(a);
}

// The whole body as one JSON value; absent when it is unreadable or not JSON.
std::optional<json::Wert> koerper_wert(const http::Antwort& a) {
    // A body that did not arrive whole is refused before parsing, so a fragment that happens to be
    // valid JSON is not taken for the reply.
    if (a.ausgang != http::Ausgang::Vollstaendig) return std::nullopt;
    return json::parsen(a.koerper);
}

} // namespace

Ergebnis<http::Client> api_client(const Einstellungen& e) {
    http::Optionen o;
    o.gesamt = std::chrono::milliseconds(e.api_zeitlimit_ms);
    o.test_ca = e.test_ca;
    return http::Client::bauen(o);
}

Ergebnis<json::Wert> antwort_pruefen(const http::Antwort& antwort) {
    // An unreadable body becomes a default value instead of an error, so a 204 without a body
    // still succeeds. With status 500 the same value has no "fehler" text and leads to the general
    // message.
    json::Wert wert = koerper_wert(antwort).value_or(json::Wert{});
    if (antwort.status >= 200 && antwort.status <= 299) return wert;
    if (const std::string* f = json::text_mitglied(wert, "fehler")) return fehler(*f);
    return fehler("Server-Fehler");
}

// An error reply with a JSON body comes back as a value too; mit_lauscher then finds no
// "refresh_token" in it and reports the sign-in as refused. The redirect URI must equal the one in
// the authorisation URL, hence the same port setting.
Ergebnis<json::Wert> code_einloesen(const std::string& code, const std::string& verifier,
                                    const Einstellungen& e) {
    auto a = veltoid_senden(e, "/oauth/token",
                            http::form({{"grant_type", "authorization_code"},
                                        {"code", code},
                                        {"redirect_uri", redirect_uri(e.rueckruf_port)},
                                        {"client_id", CLIENT_ID},
                                        {"code_verifier", verifier}}));
    if (!a || a->ausgang == http::Ausgang::NichtGesendet) return fehler(VELTOID_NICHT_ERREICHBAR);
    // The status is the sign-in job's to judge, from the value.
    auto wert = koerper_wert(*a);
    if (!wert) return fehler(VELTOID_UNGUELTIG);
    return std::move(*wert);
}

Ergebnis<std::string> token_erneuern(const std::string& refresh_token, const Einstellungen& e) {
    auto a = veltoid_senden(e, "/oauth/token",
                            http::form({{"grant_type", "refresh_token"},
                                        {"refresh_token", refresh_token},
                                        {"client_id", CLIENT_ID}}));
    if (!a || a->ausgang == http::Ausgang::NichtGesendet) return fehler(VELTOID_NICHT_ERREICHBAR);
    // Judged before the body is read: a 401 with an empty or broken body must still give
    // ABGEMELDET, the text callers compare, and not the one for an invalid reply.
    if (a->status == 400 || a->status == 401) return fehler(ABGEMELDET);
    auto wert = koerper_wert(*a);
    if (!wert) return fehler(VELTOID_UNGUELTIG);
    if (const std::string* zugang = json::text_mitglied(*wert, "access_token")) return *zugang;
    return fehler(ABGEMELDET);
}

// The outcome is dropped, so the caller never learns whether the service was reached or took the
// token. It still waits for the exchange to end.
void token_widerrufen(const std::string& refresh_token, const Einstellungen& e) {
    (void)veltoid_senden(e, "/oauth/revoke",
                         http::form({{"token", refresh_token}, {"client_id", CLIENT_ID}}));
}
