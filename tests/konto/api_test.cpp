/*
 * Runs the account API functions against a local HTTP world and checks what they return as well as
 * what they sent. Dienste starts that world; a test then either uses its own handlers or puts a
 * canned reply on a route with ersetzen, calls the function and compares the value or the error
 * text. The last request to a path is read back with letzte to pin its body, headers or raw
 * target. AntwortPruefen needs no server and feeds replies built by hand, while the TLS test
 * builds its own worlds because it needs options that Dienste does not pass on.
 */
#include "konto/api.hpp"
#include "welt/welt.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

using namespace std::chrono_literals;
using welt::Ersatz;

namespace {

const std::string SCHLUESSEL = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWY="; // 44 characters

// A running world and the settings that lead to it. The routes are set up before starten(), and
// the settings are read after it; the TLS test at the end keeps the same order.
struct Dienste {
    welt::Welt w;
    Einstellungen e;
    // The slow replies of the tables wait longer than `grenze_ms`.
    explicit Dienste(bool tls = false, std::uint32_t grenze_ms = 600) : w({.tls = tls}) {
        welt::veltoid_einrichten(w);
        welt::verwaltung_einrichten(w);
        w.starten();
        e = w.einstellungen();
        // Must follow the assignment above, which replaces the whole of e. With the default, a
        // reply held back for 3 s runs into the 600 ms limit.
        e.api_zeitlimit_ms = grenze_ms;
    }
    // Takes an access token straight from the world, so tests of the management service need no
    // sign-in first.
    std::string zugang() { return w.zugang_ausstellen(); }
};

// What the browser does: /authorize with a fresh PKCE pair, the code from the redirect.
std::pair<std::string, std::string> code_holen(const Einstellungen& e) {
    // The example verifier of RFC 7636, the same on each call. At 43 characters it has the least
    // length PKCE allows.
    const std::string verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(h, reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
    // S256 encodes the 32 raw digest bytes, not their hex form. The length is given explicitly
    // because a digest may contain zero bytes, where a C string would end.
    std::string challenge = welt::base64url(std::string_view(reinterpret_cast<char*>(h), sizeof h));
    auto c = api_client(e);
    http::Anfrage a;
    // The redirect address is percent-encoded here in the same form that code_einloesen later
    // sends in its body; the sign-in test compares that body literally.
    a.url = e.id_basis +
            "/authorize?response_type=code&client_id=veltovpn-app&redirect_uri=http%3A%2F%2F127."
            "0.0.1%3A43124%2Fcallback&scope=openid%20profile&state=zustand123&code_challenge=" +
            challenge + "&code_challenge_method=S256";
    auto r = c->senden(a);
    // The code is only found in the redirect itself, so this needs a client that hands back the
    // 302 instead of following it to the callback port, where this file starts no listener.
    EXPECT_EQ(r.status, 302);
    std::string ort;
    for (const auto& [k, v] : r.kopf) {
        // HTTP header names ignore case, so the spelling the server chose must not matter.
        if (strcasecmp(k.c_str(), "Location") == 0) ort = v;
    }
    EXPECT_EQ(ort.rfind("http://127.0.0.1:43124/callback?code=", 0), 0u) << ort;
    EXPECT_NE(ort.find("&state=zustand123"), std::string::npos);
    // Cuts out what lies between "code=" and the next "&": "callback?code=abc&state=zustand123"
    // gives "abc". This needs code to come before state, which the prefix check above covers.
    auto anfang = ort.find("code=") + 5;
    return {ort.substr(anfang, ort.find('&', anfang) - anfang), verifier};
}

// Turns a missing member into the visible text "<fehlt>", so a comparison fails with a readable
// message instead of dereferencing null.
std::string text_von(const json::Wert& w, const char* name) {
    const std::string* m = json::text_mitglied(w, name);
    return m ? *m : "<fehlt>";
}

// `erwartet` is the error text after "!", or what `zeigen` makes of the value.
template <class T, class Zeigen>
void erwarten(const Ergebnis<T>& r, const std::string& erwartet, const char* was, Zeigen zeigen) {
    // The leading "!" picks the branch: "!Wartung" wants a failure with the text "Wartung", and a
    // lone "!" wants a failure with an empty text. An empty string without "!" is a success whose
    // shown value is empty.
    if (erwartet.rfind('!', 0) == 0) {
        // A failing ASSERT returns from this helper only, so a table loop that calls it goes on
        // with its next row.
        ASSERT_FALSE(r.ok()) << was;
        EXPECT_EQ(r.fehler(), erwartet.substr(1)) << was;
    } else {
        ASSERT_TRUE(r.ok()) << was << ": " << r.fehler();
        EXPECT_EQ(zeigen(*r), erwartet) << was;
    }
}

} // namespace

// The parameter is the TLS switch that the test passes to Dienste.
class Ablauf : public ::testing::TestWithParam<bool> {};

// Follows one account through calls that each need the result of an earlier one: the code buys the
// refresh token, that buys the access token, and the access token opens the server and device
// calls. The refresh token is needed again at the end for the sign-out.
TEST_P(Ablauf, AnmeldenGeraeteVerwaltenAbmelden) {
    // No reply is delayed here, so the limit only has to stay out of the way; 20 s replaces the
    // short default meant for the slow rows.
    Dienste d(GetParam(), 20000);
    auto [code, verifier] = code_holen(d.e);

    auto tokens = code_einloesen(code, verifier, d.e);
    ASSERT_TRUE(tokens) << tokens.fehler();
    // The body is compared as a whole, which fixes the order of the parameters too. The verifier
    // appears unescaped because letters, digits, "-" and "_" need no form encoding.
    EXPECT_EQ(d.w.letzte("/oauth/token")->koerper,
              "grant_type=authorization_code&code=" + code +
                  "&redirect_uri=http%3A%2F%2F127.0.0.1%3A43124%2Fcallback&client_id=veltovpn-"
                  "app&code_verifier=" +
                  verifier);
    EXPECT_EQ(d.w.letzte("/oauth/token")->kopfwert("Content-Type"),
              "application/x-www-form-urlencoded");
    const std::string refresh = text_von(*tokens, "refresh_token");

    auto zugang = token_erneuern(refresh, d.e);
    ASSERT_TRUE(zugang) << zugang.fehler();
    // Both grants post to the same path. letzte gives the newest request, so this sees the renewal
    // and no longer the exchange of the code.
    EXPECT_EQ(d.w.letzte("/oauth/token")->koerper,
              "grant_type=refresh_token&refresh_token=" + refresh + "&client_id=veltovpn-app");

    auto server = serverliste_laden(*zugang, d.e);
    ASSERT_TRUE(server) << server.fehler();
    EXPECT_EQ(*server, d.w.server);
    EXPECT_EQ(d.w.letzte("/vpn/v1/server")->kopfwert("Authorization"), "Bearer " + *zugang);

    auto neu = geraet_registrieren(*zugang, SCHLUESSEL, d.e);
    ASSERT_TRUE(neu) << neu.fehler();
    EXPECT_EQ(neu->pubkey, SCHLUESSEL);
    auto reg = d.w.letzte("/vpn/v1/geraete");
    EXPECT_EQ(reg->koerper, R"({"pubkey":")" + SCHLUESSEL + R"("})");
    // 11 characters before the key, 44 for the key and 2 after it make 57, so any added space or
    // line end would show.
    EXPECT_EQ(reg->koerper.size(), 57u);
    EXPECT_EQ(reg->kopfwert("Content-Type"), "application/json");

    auto liste = geraete_laden(*zugang, d.e);
    ASSERT_TRUE(liste) << liste.fehler();
    // Compares the complete list, so the new device must be the only one and must read back just
    // as the registration returned it.
    EXPECT_EQ(*liste, std::vector<GeraetInfo>{*neu});

    EXPECT_TRUE(geraet_entfernen(*zugang, neu->id, d.e).ok());
    EXPECT_TRUE(geraete_laden(*zugang, d.e)->empty());

    // The call gives the test no result to check. Its effect shows in the renewal below, where the
    // same refresh token that worked before now yields ABGEMELDET.
    token_widerrufen(refresh, d.e);
    EXPECT_EQ(d.w.letzte("/oauth/revoke")->koerper, "token=" + refresh + "&client_id=veltovpn-app");
    EXPECT_EQ(token_erneuern(refresh, d.e).fehler(), ABGEMELDET);
}

// Bool() yields false and true, so the whole sequence runs once over HTTP and once over HTTPS.
INSTANTIATE_TEST_SUITE_P(HttpUndHttps, Ablauf, ::testing::Bool());

TEST(TokenErneuern, AntwortenDesAnmeldedienstes) {
    Dienste d;
    struct Fall {
        const char* was;
        Ersatz ersatz;
        std::string erwartet; // the token, or the error text after "!"
    };
    // Statuses 400 and 401 mean ABGEMELDET whatever the body holds. With the other statuses here
    // the body decides: a text access_token counts even with 503 or when empty, JSON without one
    // gives ABGEMELDET, and a body that is missing, late, cut off or not JSON is an invalid
    // answer. Only when the head itself is late does the service count as unreachable.
    const Fall faelle[] = {
        {"401 trotz Token", Ersatz::antwort(401, R"({"access_token":"t"})"), "!ABGEMELDET"},
        {"400", Ersatz::antwort(400, R"({"error":"invalid_grant"})"), "!ABGEMELDET"},
        {"400 ohne JSON", Ersatz::kein_json(400), "!ABGEMELDET"},
        {"500 JSON ohne Token", Ersatz::antwort(500, R"({"error":"x"})"), "!ABGEMELDET"},
        {"500 ohne JSON", Ersatz::kein_json(500), "!Ungültige Antwort von VeltoID"},
        {"Token als Zahl", Ersatz::antwort(200, R"({"access_token":5})"), "!ABGEMELDET"},
        {"leerer Token", Ersatz::antwort(200, R"({"access_token":""})"), ""},
        {"Liste", Ersatz::antwort(200, R"(["t"])"), "!ABGEMELDET"},
        {"doppelter Schlüssel", Ersatz::antwort(200, R"({"access_token":"a","access_token":"b"})"),
         "b"},
        {"503 mit Token", Ersatz::antwort(503, R"({"access_token":"t"})"), "t"},
        {"leerer Körper", Ersatz::leer(), "!Ungültige Antwort von VeltoID"},
        {"langsamer Körper", Ersatz::langsamer_koerper(3s, R"({"access_token":"t"})"),
         "!Ungültige Antwort von VeltoID"},
        {"abgebrochener Körper", Ersatz::abbruch(R"({"access_token":"t"})"),
         "!Ungültige Antwort von VeltoID"},
        {"langsamer Kopf", Ersatz::langsam(3s), "!VeltoID nicht erreichbar"},
    };
    for (const Fall& f : faelle) {
        // Each row takes over the route from the row before. The canned reply does not depend on
        // the token, so "rt" need not be known to the world.
        d.w.ersetzen("POST /oauth/token", f.ersatz);
        erwarten(token_erneuern("rt", d.e), f.erwartet, f.was,
                 [](const std::string& t) { return t; });
    }
    // The route replaced last plays no part here; these settings lead to the same text as a late
    // head.
    EXPECT_EQ(token_erneuern("rt", d.w.abbruch_einstellungen()).fehler(),
              "VeltoID nicht erreichbar");
}

TEST(CodeEinloesen, StatusPrueftErstDieAnmeldung) {
    Dienste d;
    d.w.ersetzen("POST /oauth/token", Ersatz::antwort(400, R"({"error":"invalid_grant"})"));
    auto r = code_einloesen("c", "v", d.e);
    // A 400 with readable JSON is a success here, unlike in token_erneuern, so the caller has to
    // look for "error" in the value itself.
    ASSERT_TRUE(r);
    EXPECT_EQ(text_von(*r, "error"), "invalid_grant");

    // The reverse case: status 200 does not help when the body is no JSON.
    d.w.ersetzen("POST /oauth/token", Ersatz::kein_json(200));
    EXPECT_EQ(code_einloesen("c", "v", d.e).fehler(), "Ungültige Antwort von VeltoID");
    d.w.ersetzen("POST /oauth/token", Ersatz::langsam(3s));
    EXPECT_EQ(code_einloesen("c", "v", d.e).fehler(), "VeltoID nicht erreichbar");
}

// Neither a 500 nor an unreachable service may surface, so the test passes when both calls simply
// return. The body check shows that the request was still sent in full.
TEST(TokenWiderrufen, FehlerBleibenStill) {
    Dienste d;
    d.w.ersetzen("POST /oauth/revoke", Ersatz::kein_json(500));
    token_widerrufen("rt", d.e);
    token_widerrufen("rt", d.w.abbruch_einstellungen());
    EXPECT_EQ(d.w.letzte("/oauth/revoke")->koerper, "token=rt&client_id=veltovpn-app");
}

TEST(AntwortPruefen, StatusUndFehlertext) {
    struct Fall {
        long status;
        std::string koerper;
        http::Ausgang ausgang;
        std::string erwartet; // "=null", "=wert" or the error text
    };
    using A = http::Ausgang;
    // Success covers 200 to 299, with 199 and 300 as the nearest failures. Within it, a body that
    // is empty, unreadable or not JSON becomes null and not an error. Outside it, a text under
    // "fehler" is passed on, even an empty one, and the last of two duplicates wins; otherwise the
    // text is "Server-Fehler".
    const Fall faelle[] = {
        {199, "{}", A::Vollstaendig, "Server-Fehler"},
        {200, "{}", A::Vollstaendig, "=wert"},
        {299, "{}", A::Vollstaendig, "=wert"},
        {300, "{}", A::Vollstaendig, "Server-Fehler"},
        {204, "", A::Vollstaendig, "=null"},
        {200, "kein json", A::Vollstaendig, "=null"},
        {200, "{}", A::KoerperUnlesbar, "=null"},
        {403, R"({"fehler":""})", A::Vollstaendig, ""},
        {403, R"({"fehler":"Gesperrt"})", A::Vollstaendig, "Gesperrt"},
        {403, R"({"fehler":"a","fehler":"b"})", A::Vollstaendig, "b"},
        {403, R"({"fehler":7})", A::Vollstaendig, "Server-Fehler"},
        {403, R"(["fehler"])", A::Vollstaendig, "Server-Fehler"},
        {500, "<html>", A::Vollstaendig, "Server-Fehler"},
        {500, R"({"fehler":"Wartung"})", A::KoerperUnlesbar, "Server-Fehler"},
    };
    for (const Fall& f : faelle) {
        http::Antwort a;
        a.status = f.status;
        a.koerper = f.koerper;
        // Set apart from the body, so a row can pair good JSON with KoerperUnlesbar and show that
        // such a body is ignored.
        a.ausgang = f.ausgang;
        auto r = antwort_pruefen(a);
        // "=" marks success. An empty object is still a value, so "{}" must not count as null.
        if (f.erwartet.rfind('=', 0) == 0) {
            ASSERT_TRUE(r.ok()) << f.status << f.koerper;
            EXPECT_EQ(r->ist_null(), f.erwartet == "=null") << f.status << f.koerper;
        } else {
            ASSERT_FALSE(r.ok()) << f.status << f.koerper;
            EXPECT_EQ(r.fehler(), f.erwartet) << f.status << f.koerper;
        }
    }
}

namespace {
// A complete entry that rows below alter by text: one drops the final brace to append a key,
// another replaces the first "1420". Keep the brace last and that number unique.
const char* const SERVER_A =
    R"({"id":"a","name":"A","land":"L","endpoint":"h:1","pubkey":"p","mtu":1420,"dns":"d",)"
    R"("tarnung":{"jc":1,"jmin":2,"jmax":3,"s1":4,"s2":5,"h1":6,"h2":7,"h3":8,"h4":9}})";
// An empty ip6 is valid here. The order row swaps the quoted "N" for "M", and the registration
// test returns this entry as its reply.
const char* const GERAET_A = R"({"id":"g","name":"N","pubkey":"k","ip":"10.0.0.2","ip6":""})";
} // namespace

TEST(Serverliste, AntwortenDesVerwaltungsdienstes) {
    Dienste d;
    const std::string z = d.zugang();
    struct Fall {
        const char* was;
        Ersatz ersatz;
        std::string erwartet; // number of servers, or the error text after "!"
    };
    const std::string a = SERVER_A;
    // Unknown keys are ignored at both levels, but required ones must be present and of the right
    // kind: 1420.0 is refused as mtu although it equals 1420. On a 200, a body that is empty, late
    // or no JSON ends in the same text as a wrong structure, while error statuses carry the
    // server's own text if it has one.
    const Fall faelle[] = {
        {"leer", Ersatz::antwort(200, R"({"server":[]})"), "0"},
        {"eins", Ersatz::antwort(200, R"({"server":[)" + a + "]}"), "1"},
        {"zusätzlicher Schlüssel",
         Ersatz::antwort(200, R"({"neu":{"x":[1]},"server":[)" + a.substr(0, a.size() - 1) +
                                  R"(,"spaeter":true}]})"),
         "1"},
        {"doppelter Schlüssel: der letzte zählt",
         Ersatz::antwort(200, R"({"server":[)" + a + R"(],"server":[]})"), "0"},
        {"ohne tarnung", Ersatz::antwort(200, R"({"server":[{"id":"a"}]})"),
         "!Serverliste ungültig"},
        {"mtu mit Bruch",
         Ersatz::antwort(200, R"({"server":[)" +
                                  std::string(a).replace(a.find("1420"), 4, "1420.0") + "]}"),
         "!Serverliste ungültig"},
        {"server null", Ersatz::antwort(200, R"({"server":null})"), "!Serverliste ungültig"},
        {"ohne server", Ersatz::antwort(200, R"({})"), "!Serverliste ungültig"},
        {"Liste statt Objekt", Ersatz::antwort(200, R"([])"), "!Serverliste ungültig"},
        {"kein JSON", Ersatz::kein_json(), "!Serverliste ungültig"},
        {"leerer Körper", Ersatz::leer(), "!Serverliste ungültig"},
        {"langsamer Körper", Ersatz::langsamer_koerper(3s, R"({"server":[]})"),
         "!Serverliste ungültig"},
        {"401", Ersatz::fehler(401, "Nicht angemeldet"), "!Nicht angemeldet"},
        {"403 leerer Fehler", Ersatz::fehler(403, ""), "!"},
        {"500 mit JSON", Ersatz::fehler(500, "Wartung"), "!Wartung"},
        {"500 ohne JSON", Ersatz::kein_json(500), "!Server-Fehler"},
        {"langsam", Ersatz::langsam(3s), "!VeltoVPN nicht erreichbar"},
    };
    for (const Fall& f : faelle) {
        d.w.ersetzen("GET /vpn/v1/server", f.ersatz);
        // Only the number of entries is compared, so these rows say nothing about the field values
        // that were read.
        erwarten(serverliste_laden(z, d.e), f.erwartet, f.was,
                 [](const std::vector<Server>& l) { return std::to_string(l.size()); });
    }
    EXPECT_EQ(serverliste_laden(z, d.w.abbruch_einstellungen()).fehler(),
              "VeltoVPN nicht erreichbar");
}

// No route is replaced, so the world's own token check answers. The removal reports the token and
// not the unknown id "g-1", so the token is checked first.
TEST(Serverliste, BearerWirdGeprueft) {
    Dienste d;
    EXPECT_EQ(serverliste_laden("falsch", d.e).fehler(), "Nicht angemeldet");
    EXPECT_EQ(geraete_laden("falsch", d.e).fehler(), "Nicht angemeldet");
    EXPECT_EQ(geraet_registrieren("falsch", SCHLUESSEL, d.e).fehler(), "Nicht angemeldet");
    EXPECT_EQ(geraet_entfernen("falsch", "g-1", d.e).fehler(), "Nicht angemeldet");
}

TEST(Geraeteliste, AntwortenDesVerwaltungsdienstes) {
    Dienste d;
    const std::string z = d.zugang();
    const std::string g = GERAET_A;
    struct Fall {
        const char* was;
        Ersatz ersatz;
        std::string erwartet; // names joined by ",", or the error text after "!"
    };
    // An entry may also be an array, read in the order id, name, pubkey, ip, ip6. A null ip6 is
    // refused although an empty one is fine, and a single bad entry rejects the whole list.
    const Fall faelle[] = {
        {"leer", Ersatz::antwort(200, R"({"geraete":[]})"), ""},
        {"doppelter Name: der zweite zählt",
         Ersatz::antwort(200, R"({"geraete":[{"id":"g","name":"eins","name":"zwei","pubkey":"k",)"
                              R"("ip":"i","ip6":""}]})"),
         "zwei"},
        {"Reihenfolge",
         Ersatz::antwort(200, R"({"geraete":[)" + g + "," +
                                  std::string(g).replace(g.find("\"N\""), 3, "\"M\"") + "]}"),
         "N,M"},
        {"Feldreihe", Ersatz::antwort(200, R"({"geraete":[["g","N","k","i",""]]})"), "N"},
        {"ip6 null",
         Ersatz::antwort(200,
                         R"({"geraete":[{"id":"g","name":"N","pubkey":"k","ip":"i","ip6":null}]})"),
         "!Geräteliste ungültig"},
        {"ein schlechtes Element", Ersatz::antwort(200, R"({"geraete":[)" + g + R"(,{}]})"),
         "!Geräteliste ungültig"},
        {"kein JSON", Ersatz::kein_json(), "!Geräteliste ungültig"},
        {"403 Zahl als Fehler", Ersatz::antwort(403, R"({"fehler":1})"), "!Server-Fehler"},
    };
    for (const Fall& f : faelle) {
        d.w.ersetzen("GET /vpn/v1/geraete", f.ersatz);
        auto r = geraete_laden(z, d.e);
        if (f.erwartet.rfind('!', 0) == 0) {
            // These ASSERTs stand in the test body, so the first row that misses one ends the
            // test, unlike the tables that go through erwarten.
            ASSERT_FALSE(r.ok()) << f.was;
            EXPECT_EQ(r.fehler(), f.erwartet.substr(1)) << f.was;
        } else {
            ASSERT_TRUE(r.ok()) << f.was << ": " << r.fehler();
            // Joining the names checks number and order at once: "N" followed by "M" becomes
            // "N,M", and an empty list stays "".
            std::string namen;
            for (const auto& x : *r)
                namen += (namen.empty() ? "" : ",") + x.name;
            EXPECT_EQ(namen, f.erwartet) << f.was;
        }
    }
}

TEST(GeraetRegistrieren, AntwortMussEinGeraetSein) {
    Dienste d;
    const std::string z = d.zugang();
    // A success status is not enough: without pubkey and the addresses, or with the empty 201
    // below, the reply is no device.
    d.w.ersetzen("POST /vpn/v1/geraete", Ersatz::antwort(200, R"({"id":"g","name":"N"})"));
    EXPECT_EQ(geraet_registrieren(z, SCHLUESSEL, d.e).fehler(), "Antwort ungültig");
    d.w.ersetzen("POST /vpn/v1/geraete", Ersatz::leer(201));
    EXPECT_EQ(geraet_registrieren(z, SCHLUESSEL, d.e).fehler(), "Antwort ungültig");
    d.w.ersetzen("POST /vpn/v1/geraete", Ersatz::fehler(400, "Ungültiger Schlüssel"));
    EXPECT_EQ(geraet_registrieren(z, SCHLUESSEL, d.e).fehler(), "Ungültiger Schlüssel");
    // This reply carries another pubkey than the one sent and is still accepted; the function does
    // not compare them.
    d.w.ersetzen("POST /vpn/v1/geraete", Ersatz::antwort(201, GERAET_A));
    auto r = geraet_registrieren(z, SCHLUESSEL, d.e);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, "g");
    EXPECT_EQ(r->ip6, "");
}

TEST(GeraetEntfernen, IdAlsPfadsegmentUndJede2xxAntwort) {
    Dienste d;
    const std::string z = d.zugang();
    {
        // The world is already running, so its list is changed under its lock. The inner block
        // releases the lock before the request goes out.
        std::lock_guard l(d.w.sperre());
        d.w.geraete.push_back(GeraetInfo{"a/b c?ä", "x", "k", "i", ""});
    }
    ASSERT_TRUE(geraet_entfernen(z, "a/b c?ä", d.e).ok());
    // letzte looks up the decoded path, while ziel keeps the target as sent. The slash in the id
    // must become %2F or it would split the segment, and "ä" becomes its two UTF-8 bytes, C3 and
    // A4.
    EXPECT_EQ(d.w.letzte("/vpn/v1/geraete/a/b c?ä")->ziel, "/vpn/v1/geraete/a%2Fb%20c%3F%C3%A4");
    EXPECT_TRUE(d.w.geraete.empty());

    EXPECT_EQ(geraet_entfernen(z, "fehlt", d.e).fehler(), "Gerät nicht gefunden");
    // The key ends in a slash and matches whatever id follows. The body of a successful removal is
    // not needed, so neither text that is no JSON nor an empty 204 is an error.
    d.w.ersetzen("DELETE /vpn/v1/geraete/", Ersatz::kein_json(200));
    EXPECT_TRUE(geraet_entfernen(z, "fehlt", d.e).ok());
    d.w.ersetzen("DELETE /vpn/v1/geraete/", Ersatz::leer(204));
    EXPECT_TRUE(geraet_entfernen(z, "fehlt", d.e).ok());
    d.w.ersetzen("DELETE /vpn/v1/geraete/", Ersatz::kein_json(500));
    EXPECT_EQ(geraet_entfernen(z, "fehlt", d.e).fehler(), "Server-Fehler");
}

TEST(ApiClient, TlsMitFremderCaOderFremdemNamenIstNichtErreichbar) {
    // One world fails on the issuer of its certificate, the other on the name in it. Both must
    // look like an unreachable service, so the tokens passed below do not matter.
    for (welt::Optionen o : {welt::Optionen{.tls = true, .fremde_ca = true},
                             welt::Optionen{.tls = true, .fremder_name = true}}) {
        welt::Welt w(o);
        welt::veltoid_einrichten(w);
        welt::verwaltung_einrichten(w);
        w.starten();
        auto e = w.einstellungen();
        const char* was = o.fremde_ca ? "fremde CA" : "fremder Name";
        EXPECT_EQ(token_erneuern("rt", e).fehler(), "VeltoID nicht erreichbar") << was;
        EXPECT_EQ(serverliste_laden("z", e).fehler(), "VeltoVPN nicht erreichbar") << was;
    }
}
