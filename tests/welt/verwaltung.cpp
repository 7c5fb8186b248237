// The management service in the world: server list and the account's devices, bearer-checked.
#include "welt/welt.hpp"

#include <nlohmann/json.hpp>

namespace welt {

namespace {

// The literal puts no quotes around the value, so json::text_anhaengen has to append text as a
// complete JSON string.
void fehler(httplib::Response& res, int status, const std::string& text) {
    std::string k = "{\"fehler\":";
    json::text_anhaengen(k, text);
    res.status = status;
    res.set_content(k + "}", "application/json");
}

// Tests the shape of 32 bytes in padded base64, which is 43 alphabet characters and one '='.
// Nothing is decoded.
bool schluessel_form(const std::string& s) {
    // The length test comes first, so s[43] is read only when it exists.
    if (s.size() != 44 || s[43] != '=') return false;
    for (std::size_t i = 0; i < 43; ++i) {
        char c = s[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '+' || c == '/';
        if (!ok) return false;
    }
    return true;
}

} // namespace

void verwaltung_einrichten(Welt& welt) {
    // The third argument is the key for ersetzen. A replacement answers before this handler runs,
    // so it needs no token.
    welt.route("GET", "/vpn/v1/server", "GET /vpn/v1/server",
               [&welt](const httplib::Request& req, httplib::Response& res) {
                   // On false the 401 is already written. The check locks the same non-recursive
                   // mutex that sperre() returns, so it has to finish before the lock below is
                   // taken.
                   if (!welt.bearer_pruefen(req, res)) return;
                   json::Schreiber s;
                   s.objekt_anfang();
                   s.schluessel("server");
                   {
                       std::lock_guard l(welt.sperre());
                       json::schreiben(s, welt.server);
                   }
                   s.objekt_ende();
                   res.set_content(s.text(), "application/json");
               });

    welt.route("GET", "/vpn/v1/geraete", "GET /vpn/v1/geraete",
               [&welt](const httplib::Request& req, httplib::Response& res) {
                   if (!welt.bearer_pruefen(req, res)) return;
                   json::Schreiber s;
                   s.objekt_anfang();
                   s.schluessel("geraete");
                   {
                       // POST and DELETE change this list from other server threads, so it stays
                       // locked while it is written out.
                       std::lock_guard l(welt.sperre());
                       json::schreiben(s, welt.geraete);
                   }
                   s.objekt_ende();
                   res.set_content(s.text(), "application/json");
               });

    welt.route("POST", "/vpn/v1/geraete", "POST /vpn/v1/geraete",
               [&welt](const httplib::Request& req, httplib::Response& res) {
                   if (!welt.bearer_pruefen(req, res)) return;
                   // The match is exact: "application/json; charset=utf-8" also gets 415.
                   if (req.get_header_value("Content-Type") != "application/json") {
                       return fehler(res, 415, "JSON erwartet");
                   }
                   // With exceptions switched off, broken JSON yields a discarded value, which
                   // fails is_object() below and ends as a 400.
                   auto body = nlohmann::json::parse(req.body, nullptr, false);
                   // Each test guards the next one; get<std::string>() would throw on a value that
                   // is not a string.
                   if (!body.is_object() || !body.contains("pubkey") ||
                       !body["pubkey"].is_string() ||
                       !schluessel_form(body["pubkey"].get<std::string>())) {
                       return fehler(res, 400, "Ungültiger Schlüssel");
                   }
                   GeraetInfo g;
                   {
                       // Number and list entry are made under one lock, so parallel registrations
                       // get different numbers and stand in the list in that order.
                       std::lock_guard l(welt.sperre());
                       int n = welt.naechstes_geraet++;
                       g.id = "g-" + std::to_string(n);
                       g.name = "Gerät " + std::to_string(n);
                       g.pubkey = body["pubkey"].get<std::string>();
                       g.ip = "10.64.0." + std::to_string(10 + n);
                       g.ip6 = "fd00:64::" + std::to_string(10 + n);
                       welt.geraete.push_back(g);
                   }
                   res.status = 201;
                   // g is a local copy, so it can be written out after the lock is gone.
                   res.set_content(json::kompakt(g), "application/json");
               });

    // The name stops at the slash, so one ersetzen key covers the deletion of every id.
    welt.route("DELETE", R"(/vpn/v1/geraete/(.+))", "DELETE /vpn/v1/geraete/",
               [&welt](const httplib::Request& req, httplib::Response& res) {
                   if (!welt.bearer_pruefen(req, res)) return;
                   // The id from the target as sent: one encoded segment, no query.
                   std::string roh = req.target.substr(std::string("/vpn/v1/geraete/").size());
                   // Checked before decoding: "a/b" is refused here, while "a%2Fb" passes and
                   // becomes the id "a/b".
                   if (roh.find('/') != std::string::npos || roh.find('?') != std::string::npos) {
                       return fehler(res, 404, "Gerät nicht gefunden");
                   }
                   // false keeps a '+' as it is instead of turning it into a space.
                   std::string id = httplib::detail::decode_url(roh, false);
                   std::lock_guard l(welt.sperre());
                   for (auto it = welt.geraete.begin(); it != welt.geraete.end(); ++it) {
                       if (it->id == id) {
                           // erase invalidates the iterator, so the loop must not go on after it.
                           welt.geraete.erase(it);
                           res.status = 204;
                           return;
                       }
                   }
                   fehler(res, 404, "Gerät nicht gefunden");
               });
}

} // namespace welt
