/*
 * Builds the values the browser sign-in sends out and takes apart what comes back. zufalls_text
 * draws the verifier and the state, code_challenge hashes the verifier, and autorisierungs_url
 * puts the state and the hash into the address for the browser. On the browser's return,
 * rueckruf_query cuts the query out of the request line, query_wert picks single values from it
 * and antwort_seite writes the page to show. anzeigename_aus_antwort then digs the name out of the
 * access token. The one lasting state is a random generator per thread.
 */
#include "konto/anmeldung_werte.hpp"

#include "einstellungen/einstellungen.hpp"
#include "grundlagen/leerraum.hpp"
#include "grundlagen/utf8.hpp"
#include "kodierung/base64.hpp"
#include "kodierung/prozent.hpp"

#include <array>
#include <cstdint>
#include <sodium.h>
#include <string>
#include <type_traits>

namespace {

// One ChaCha20 generator per thread, keyed once from the operating system's source; every
// draw uses a fresh nonce, so no two draws of a thread share key stream.
//
// No destructor: the Windows build (MinGW-w64, winpthreads) frees a thread's thread_local
// storage before it runs their destructors, so a wipe at thread exit wrote into freed heap
// memory and broke the heap of the window process after a sign-in.
class Generator {
  public:
    Generator() {
        // The random source works even when initialisation fails.
        [[maybe_unused]] int bereit = sodium_init();
        randombytes_buf(schluessel_.data(), schluessel_.size());
    }

    void fuellen(unsigned char* ziel, std::size_t n) {
        std::array<unsigned char, crypto_stream_chacha20_NONCEBYTES> nonce{};
        std::uint64_t z = zaehler_++;
        // The counter goes in low byte first: draw 258 gives the bytes 2, 1, 0 and so on. The
        // nonce has eight bytes, so the whole counter fits and the shift stays below 64.
        for (std::size_t i = 0; i < nonce.size(); ++i)
            nonce[i] = static_cast<unsigned char>(z >> (8 * i));
        crypto_stream_chacha20(ziel, n, nonce.data(), schluessel_.data());
    }

  private:
    std::array<unsigned char, crypto_stream_chacha20_KEYBYTES> schluessel_{};
    std::uint64_t zaehler_ = 0;
};

// -1 marks a character that is no hex digit; wert_dekodieren then keeps the percent sign as plain
// text.
int hexwert(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lenient by design of the loop: "a%2Bb+c" becomes "a+b c", while "%zz" and a cut-off "%4" pass
// through unchanged. The result can be any bytes, so query_wert checks it for UTF-8 afterwards.
std::string wert_dekodieren(std::string_view w) {
    std::string aus;
    aus.reserve(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
        // Both digits must lie inside the text: "%41" passes with 2 < 3, "%4" fails with 2 < 2.
        if (w[i] == '%' && i + 2 < w.size()) {
            int hi = hexwert(w[i + 1]), lo = hexwert(w[i + 2]);
            if (hi >= 0 && lo >= 0) {
                aus += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        aus += w[i] == '+' ? ' ' : w[i];
    }
    return aus;
}

// The second word of a valid UTF-8 line, words separated by Unicode white space.
std::optional<std::string_view> zweites_wort(std::string_view zeile) {
    // Counts from -1 so that the first word is 0 and the wanted one is 1; leading white space
    // starts no word. In "GET /callback?a=b HTTP/1.1" word 1 starts at offset 4, and the space
    // after it ends the search.
    int wort = -1;
    std::size_t anfang = 0;
    bool im_wort = false;
    std::size_t i = 0;
    while (i < zeile.size()) {
        auto zeichen = grundlagen::utf8_zeichen(zeile.substr(i));
        if (!zeichen) return std::nullopt; // not reached: the line is checked before
        std::size_t vor = i;
        i += zeichen->laenge;
        bool leer = grundlagen::ist_leerraum(zeichen->wert);
        if (!leer && !im_wort) {
            im_wort = true;
            ++wort;
            anfang = vor;
        } else if (leer && im_wort) {
            im_wort = false;
            if (wort == 1) return zeile.substr(anfang, vor - anfang);
        }
    }
    // The line may end inside the second word, with no white space after it to trigger the return
    // in the loop.
    if (im_wort && wort == 1) return zeile.substr(anfang);
    return std::nullopt;
}

constexpr std::string_view VORLAGE =
    "<!doctype html><html lang=de><meta charset=utf-8><title>VeltoVPN</title>"
    "<body style=\"margin:0;min-height:100vh;display:grid;place-items:center;background:#05060d;"
    "color:#f6f7fb;font-family:system-ui,sans-serif\"><div style=\"text-align:center\">"
    "<div style=\"font-size:13px;letter-spacing:.3em;color:#ff2137\">VELTOVPN</div>"
    "<h1 style=\"font-weight:600\">TITEL</h1><p style=\"color:#9ea7c3\">TEXT</p></div></body>"
    "</html>";

// Replaces the first match only, and leaves the text alone when there is none. The search is
// case-sensitive, so the lower-case tags and styles of the template do not match its placeholders.
void ersetzen(std::string& text, std::string_view platzhalter, std::string_view wert) {
    auto pos = text.find(platzhalter);
    if (pos != std::string::npos) text.replace(pos, platzhalter.size(), wert);
}

} // namespace

std::string zufalls_text(std::size_t n) {
    static_assert(std::is_trivially_destructible_v<Generator>,
                  "a thread_local must not run code at thread exit");
    thread_local Generator generator;
    std::string roh(n, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(roh.data());
    generator.fuellen(bytes, n);
    std::string text = base64url({bytes, n});
    // The raw bytes are wiped once encoded. A plain fill could be optimised away, since nothing
    // reads the buffer again.
    sodium_memzero(roh.data(), roh.size());
    return text;
}

// Hashes the verifier's text as it is later sent in the code exchange, not the random bytes it was
// encoded from; PKCE compares against the hash of that text.
std::string code_challenge(std::string_view verifier) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char*>(verifier.data()),
                       verifier.size());
    return base64url(hash);
}

// The authorisation URL and the code exchange must both name this same address, and its path must
// keep matching the prefix in rueckruf_query.
std::string redirect_uri(std::uint16_t port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/callback";
}

// state and challenge go in unescaped, so they must already be URL-safe, as the base64url texts
// from zufalls_text and code_challenge are. The scope needs escaping for its space:
// "openid%20profile".
std::string autorisierungs_url(std::string_view id_basis, std::string_view state,
                               std::string_view challenge, std::uint16_t port) {
    std::string url(id_basis);
    url += "/authorize?response_type=code&client_id=";
    url += CLIENT_ID;
    url += "&redirect_uri=";
    url += prozent_kodieren(redirect_uri(port));
    url += "&scope=";
    url += prozent_kodieren(ANMELDE_SCOPE);
    url += "&state=";
    url += state;
    url += "&code_challenge=";
    url += challenge;
    url += "&code_challenge_method=S256";
    return url;
}

std::optional<std::string> query_wert(std::string_view query, std::string_view schluessel) {
    std::size_t anfang = 0;
    // "<=" lets the end itself count as a start, which is how an empty last pair is visited. After
    // the last pair anfang is size + 1 and the loop ends: for "a=1" it goes from 0 to 4.
    while (anfang <= query.size()) {
        std::size_t ende = query.find('&', anfang);
        if (ende == std::string_view::npos) ende = query.size();
        std::string_view paar = query.substr(anfang, ende - anfang);
        anfang = ende + 1;
        auto gleich = paar.find('=');
        // Keys are compared as they arrive, without decoding; only the value is decoded.
        if (gleich == std::string_view::npos || paar.substr(0, gleich) != schluessel) continue;
        std::string wert = wert_dekodieren(paar.substr(gleich + 1));
        if (grundlagen::utf8_gueltig(wert)) return wert;
    }
    return std::nullopt;
}

std::optional<std::string> rueckruf_query(std::string_view zeile, bool vollstaendig) {
    constexpr std::string_view PRAEFIX = "/callback?";
    if (!vollstaendig || !grundlagen::utf8_gueltig(zeile)) return std::nullopt;
    auto ziel = zweites_wort(zeile);
    if (!ziel || ziel->size() < PRAEFIX.size() || !ziel->starts_with(PRAEFIX)) return std::nullopt;
    // Copied, because the view points into the caller's line, which is gone once the wait for the
    // callback returns. A bare "/callback?" gives an empty query, not an absent one.
    return std::string(ziel->substr(PRAEFIX.size()));
}

std::string anmeldeseite(bool erfolg) {
    std::string seite(VORLAGE);
    ersetzen(seite, "TITEL", erfolg ? "Angemeldet" : "Anmeldung fehlgeschlagen");
    ersetzen(seite, "TEXT",
             erfolg ? "Du kannst dieses Fenster schließen und zu VeltoVPN zurückkehren."
                    : "Bitte in VeltoVPN erneut versuchen.");
    return seite;
}

std::string antwort_seite(bool erfolg) {
    std::string seite = anmeldeseite(erfolg);
    // Content-Length needs bytes, which is what size() counts: the "ß" in the success text is two.
    // The failure page is sent with status 200 as well.
    std::string antwort = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                          "Content-Length: " +
                          std::to_string(seite.size()) +
                          "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n";
    return antwort + seite;
}

std::optional<std::string_view> jwt_nutzdaten(std::string_view token) {
    auto erster = token.find('.');
    if (erster == std::string_view::npos) return std::nullopt;
    auto rest = token.substr(erster + 1);
    // Without a second dot, find gives npos and substr takes everything left: "a.b.c" and "a.b"
    // both give "b". The result points into the token, which must outlive it.
    return rest.substr(0, rest.find('.'));
}

std::optional<json::Wert> claims_lesen(std::string_view bytes) {
    return json::parsen(bytes);
}

std::optional<std::string> anzeigename_lesen(const json::Wert& wert) {
    const std::string* name = json::text_mitglied(wert, "name");
    if (name == nullptr) return std::nullopt;
    return *name;
}

// The name is optional to the sign-in: an absent one still leaves mit_lauscher with a complete
// result, so no step here reports an error.
std::optional<std::string> anzeigename_aus_antwort(const json::Wert& antwort) {
    const std::string* token = json::text_mitglied(antwort, "access_token");
    if (token == nullptr) return std::nullopt;
    auto teil = jwt_nutzdaten(*token);
    if (!teil) return std::nullopt;
    auto bytes = base64url_dekodieren(*teil);
    if (!bytes) return std::nullopt;
    auto claims = claims_lesen(*bytes);
    if (!claims) return std::nullopt;
    return anzeigename_lesen(*claims);
}
