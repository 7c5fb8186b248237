// VeltoID in the world: OAuth 2 authorisation code flow with PKCE (S256), refresh, revocation.
#include "welt/welt.hpp"

#include <sodium.h>

namespace welt {

namespace {

// The count is in random bytes, not characters: 24 bytes give a text of 32 characters, 32 bytes
// one of 43.
std::string zufall_text(std::size_t n) {
    std::string b(n, '\0');
    randombytes_buf(b.data(), b.size());
    return base64url(b);
}

// The S256 method of PKCE: SHA-256 over the verifier's text, then base64url. The 32 bytes become
// 43 characters, the length /authorize asks for.
std::string challenge_von(const std::string& verifier) {
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(h, reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
    return base64url(std::string_view(reinterpret_cast<char*>(h), sizeof h));
}

bool base64url_zeichen(const std::string& s) {
    for (char c : s) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// The code is put into the JSON without escaping, so it must be plain text without quotes or
// backslashes.
void oauth_fehler(httplib::Response& res, int status, const std::string& code) {
    res.status = status;
    res.set_content(R"({"error":")" + code + R"("})", "application/json");
}

std::string rueckruf(const Welt& welt) {
    return "http://127.0.0.1:" + std::to_string(welt.optionen().rueckruf_port) + "/callback";
}

// Form values as sent, in body order; httplib decodes them for us.
std::string feld(const httplib::Request& req, const char* name) {
    // A missing field and an empty one look the same to the callers, so their checks turn both
    // away.
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

} // namespace

// Sets up the three endpoints, which work together through the codes and refresh tokens kept in
// the world under its lock. /authorize files the challenge under a new code, /oauth/token trades
// that code and the matching verifier for tokens, and /oauth/revoke takes a refresh token out
// again.
void veltoid_einrichten(Welt& welt) {
    welt.route(
        "GET", "/authorize", "GET /authorize",
        [&welt](const httplib::Request& req, httplib::Response& res) {
            const std::string challenge = feld(req, "code_challenge");
            const std::string state = feld(req, "state");
            // A mismatch is answered directly with 400 and never redirected. The redirect address
            // must equal the expected one as a whole, port and path included.
            if (feld(req, "response_type") != "code" || feld(req, "client_id") != CLIENT_ID ||
                feld(req, "redirect_uri") != rueckruf(welt) ||
                feld(req, "code_challenge_method") != "S256" || challenge.size() != 43 ||
                !base64url_zeichen(challenge) || state.empty()) {
                res.status = 400;
                res.set_content("Ungültige Anmeldeanfrage", "text/plain; charset=utf-8");
                return;
            }
            // There is no login page: a valid request is approved at once and gets its code.
            std::string code = zufall_text(24);
            {
                std::lock_guard l(welt.sperre());
                welt.codes[code] = challenge;
            }
            res.status = 302;
            // The state is free text from the client and could contain & or #, so it is
            // percent-encoded. The code consists of base64url characters and needs no encoding.
            res.set_header("Location", rueckruf(welt) + "?code=" + code +
                                           "&state=" + httplib::detail::encode_query_param(state));
        });

    welt.route("POST", "/oauth/token", "POST /oauth/token",
               [&welt](const httplib::Request& req, httplib::Response& res) {
                   if (feld(req, "client_id") != CLIENT_ID)
                       return oauth_fehler(res, 401, "invalid_client");
                   const std::string art = feld(req, "grant_type");
                   if (art == "authorization_code") {
                       std::string challenge;
                       {
                           // Lookup and removal happen under one lock, so two simultaneous
                           // requests cannot both redeem a code. It is gone even if the checks
                           // below fail, so a wrong verifier uses it up as well.
                           std::lock_guard l(welt.sperre());
                           auto it = welt.codes.find(feld(req, "code"));
                           if (it == welt.codes.end())
                               return oauth_fehler(res, 400, "invalid_grant");
                           challenge = it->second;
                           welt.codes.erase(it); // a code is good for one exchange
                       }
                       // The address is compared with the fixed callback, not a stored one,
                       // because /authorize accepts no other. The error is the same as for an
                       // unknown code.
                       if (feld(req, "redirect_uri") != rueckruf(welt) ||
                           challenge_von(feld(req, "code_verifier")) != challenge) {
                           return oauth_fehler(res, 400, "invalid_grant");
                       }
                       std::string refresh = zufall_text(32);
                       {
                           // Stored before the reply is written, so the client can use the token
                           // as soon as it has it. The lock ends with this block, and
                           // zugang_ausstellen() runs without it.
                           std::lock_guard l(welt.sperre());
                           welt.refresh_tokens.insert(refresh);
                       }
                       std::string zugang = welt.zugang_ausstellen();
                       res.set_content(R"({"access_token":")" + zugang +
                                           R"(","token_type":"Bearer","expires_in":3600,)"
                                           R"("refresh_token":")" +
                                           refresh + R"(","scope":"openid profile"})",
                                       "application/json");
                       return;
                   }
                   if (art == "refresh_token") {
                       {
                           std::lock_guard l(welt.sperre());
                           // The token is only looked up and stays in the set. It is not exchanged
                           // for a new one, so the reply names no refresh token and the client
                           // goes on using the old one until it is revoked.
                           if (welt.refresh_tokens.count(feld(req, "refresh_token")) == 0) {
                               return oauth_fehler(res, 400, "invalid_grant");
                           }
                       }
                       std::string zugang = welt.zugang_ausstellen();
                       res.set_content(R"({"access_token":")" + zugang +
                                           R"(","token_type":"Bearer","expires_in":3600})",
                                       "application/json");
                       return;
                   }
                   // Also the answer when grant_type is missing, since feld() then gives an empty
                   // text.
                   oauth_fehler(res, 400, "unsupported_grant_type");
               });

    welt.route("POST", "/oauth/revoke", "POST /oauth/revoke",
               [&welt](const httplib::Request& req, httplib::Response& res) {
                   std::lock_guard l(welt.sperre());
                   // Erasing an unknown token does nothing, and the reply is 200 all the same, as
                   // the OAuth revocation standard asks. Access tokens already issued are not
                   // touched here.
                   welt.refresh_tokens.erase(feld(req, "token"));
                   res.status = 200;
               });
}

} // namespace welt
