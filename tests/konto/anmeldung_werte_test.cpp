/*
 * Checks the helper functions behind the sign-in, without network or browser. They cover the steps
 * in order: random texts and the challenge, the authorisation URL, reading the callback's request
 * line and query, the result page, and the display name from the access token. Most tests run a
 * table of inputs in which nullopt means not found or unreadable, while an empty string is a real
 * value.
 */
#include "kodierung/base64.hpp"
#include "konto/anmeldung_werte.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>

namespace {

bool ist_base64url(const std::string& s) {
    return s.find_first_not_of(
               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
           std::string::npos;
}

TEST(Anmeldewerte, ZufallstextHatLaengeUndAlphabet) {
    std::set<std::string> gesehen;
    for (int i = 0; i < 50; ++i) {
        auto v = zufalls_text(48);
        auto s = zufalls_text(18);
        // The argument counts random bytes: 48 give 64 Base64 characters and 18 give 24. Both are
        // multiples of three, so no group is left short.
        EXPECT_EQ(v.size(), 64u);
        EXPECT_EQ(s.size(), 24u);
        EXPECT_TRUE(ist_base64url(v) && ist_base64url(s));
        // insert reports false for a value already in the set, so a repeat among the 50 fails
        // here.
        EXPECT_TRUE(gesehen.insert(v).second);
    }
    // Another thread has its own generator, seeded on its own.
    std::string fremd;
    // Joined on the spot, so `fremd` is written before it is read.
    std::thread([&] { fremd = zufalls_text(48); }).join();
    EXPECT_FALSE(gesehen.count(fremd));
}

TEST(Anmeldewerte, ChallengeIstSha256Base64url) {
    // RFC 7636, appendix B.
    EXPECT_EQ(code_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    // A SHA-256 digest has 32 bytes, which make 43 characters without padding.
    EXPECT_EQ(code_challenge(zufalls_text(48)).size(), 43u);
}

TEST(Anmeldewerte, AutorisierungsUrlByteFuerByte) {
    EXPECT_EQ(autorisierungs_url("https://id.example", "STATE", "CHAL"),
              "https://id.example/authorize?response_type=code&client_id=veltovpn-app"
              "&redirect_uri=http%3A%2F%2F127.0.0.1%3A43124%2Fcallback&scope=openid%20profile"
              "&state=STATE&code_challenge=CHAL&code_challenge_method=S256");
}

TEST(Anmeldewerte, QueryWert) {
    struct Fall {
        const char* query;
        const char* schluessel;
        std::optional<std::string> erwartet;
    };
    // Keys are compared as they stand, so "%73tate" is not "state"; values are decoded, with
    // "a%2Bb+c" giving "a+b c". Broken escapes stay as text. The first match wins, but a value
    // that is not UTF-8 (%FF) is passed over for the next one. Only the first '=' splits a pair.
    const Fall faelle[] = {
        {"state=abc&code=x", "state", "abc"},
        {"code=x&state=abc", "code", "x"},
        {"code=", "code", ""},
        {"state", "state", std::nullopt},
        {"", "state", std::nullopt},
        {"&&state=a", "state", "a"},
        {"state=a%2Bb+c", "state", "a+b c"},
        {"state=%41%6a", "state", "Aj"},
        {"state=%zz%4", "state", "%zz%4"},
        {"%73tate=a", "state", std::nullopt},
        {"state=%FF&state=zweiter", "state", "zweiter"},
        {"state=erster&state=zweiter", "state", "erster"},
        {"state=a=b", "state", "a=b"},
        {"State=a", "state", std::nullopt},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(query_wert(f.query, f.schluessel), f.erwartet) << f.query;
}

TEST(Anmeldewerte, RueckrufZeile) {
    struct Fall {
        const char* zeile;
        std::optional<std::string> query;
    };
    // Tab and the wide space U+3000 separate the parts as a plain space does. The '?' is required:
    // "/callback?" gives an empty query, "/callback" none. A byte that is not UTF-8 rejects the
    // line.
    const Fall faelle[] = {
        {"GET /callback?state=a&code=b HTTP/1.1\r\n", "state=a&code=b"},
        {"GET /callback? HTTP/1.1\r\n", ""},
        {"GET\t/callback?x\u3000HTTP/1.1", "x"},
        {"GET /callback HTTP/1.1\r\n", std::nullopt},
        {"GET /favicon.ico HTTP/1.1\r\n", std::nullopt},
        {"GET /callbackx?a HTTP/1.1\r\n", std::nullopt},
        {"GET\r\n", std::nullopt},
        {"", std::nullopt},
        {"GET /callback?\xff HTTP/1.1\r\n", std::nullopt},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(rueckruf_query(f.zeile, true), f.query) << f.zeile;
    // The table holds a line without a line break that is accepted with true, so here it is the
    // flag that refuses it.
    EXPECT_EQ(rueckruf_query("GET /callback?a HTTP/1.1", false), std::nullopt);
}

TEST(Anmeldewerte, ErgebnisseitenHabenIhreLaenge) {
    // size() counts bytes, which is what Content-Length must state; the 458 returns in the header
    // below. A change to the page's text changes these numbers.
    EXPECT_EQ(anmeldeseite(true).size(), 475u);
    EXPECT_EQ(anmeldeseite(false).size(), 458u);
    auto seite = anmeldeseite(true);
    EXPECT_TRUE(seite.starts_with("<!doctype html><html lang=de><meta charset=utf-8>"));
    EXPECT_NE(seite.find("<h1 style=\"font-weight:600\">Angemeldet</h1>"), std::string::npos);
    EXPECT_EQ(antwort_seite(false),
              "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 458\r\n"
              "Connection: close\r\nCache-Control: no-store\r\n\r\n" +
                  anmeldeseite(false));
}

std::string b64url(std::string_view s) {
    return base64url(s);
}

TEST(Anmeldewerte, JwtNutzdaten) {
    // The payload is the part after the first dot, up to the next dot or the end. An empty part
    // still counts; without a dot there is none.
    EXPECT_EQ(jwt_nutzdaten("a.b.c"), "b");
    EXPECT_EQ(jwt_nutzdaten("a.b"), "b");
    EXPECT_EQ(jwt_nutzdaten("a..c"), "");
    EXPECT_EQ(jwt_nutzdaten("abc"), std::nullopt);
}

// The token is pasted in unescaped, so it must hold no quote or backslash.
json::Wert antwort_mit(const std::string& access_token) {
    return *json::parsen("{\"refresh_token\":\"r\",\"access_token\":\"" + access_token + "\"}");
}

TEST(Anmeldewerte, AnzeigenameAusDemToken) {
    struct Fall {
        std::string token;
        std::optional<std::string> name;
    };
    // Whitespace after the JSON is accepted, other text is not. `{"name":"x"}` is 12 bytes and
    // encodes to exactly 16 characters, so the added "=" or "!" is surplus and costs the name. A
    // name that is not a string gives none, an empty one is kept.
    const Fall faelle[] = {
        {"h." + b64url(R"({"name":"Erika Muster","sub":"1"})") + ".sig", "Erika Muster"},
        {"h." + b64url(R"({"name":""})"), ""},
        {"h." + b64url("{\"name\":\"x\"}  \n") + ".s", "x"},
        {"h." + b64url(R"({"name":7})") + ".s", std::nullopt},
        {"h." + b64url(R"(["name"])") + ".s", std::nullopt},
        {"h." + b64url("kein json") + ".s", std::nullopt},
        {"h." + b64url(R"({"name":"x"} x)") + ".s", std::nullopt},
        {"ohnepunkt", std::nullopt},
        {"h." + b64url(R"({"name":"x"})") + "=.s", std::nullopt},
        {"h." + b64url(R"({"name":"x"})") + "!.s", std::nullopt}, // nothing after the base64
    };
    for (const auto& f : faelle)
        EXPECT_EQ(anzeigename_aus_antwort(antwort_mit(f.token)), f.name) << f.token;
    EXPECT_EQ(anzeigename_aus_antwort(*json::parsen(R"({"access_token":5})")), std::nullopt);
}

} // namespace
