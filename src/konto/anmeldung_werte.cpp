#include "konto/anmeldung_werte.hpp"

#include "ipc/einstellungen.hpp"
#include "plattform/utf8.hpp"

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
        for (std::size_t i = 0; i < nonce.size(); ++i)
            nonce[i] = static_cast<unsigned char>(z >> (8 * i));
        crypto_stream_chacha20(ziel, n, nonce.data(), schluessel_.data());
    }

  private:
    std::array<unsigned char, crypto_stream_chacha20_KEYBYTES> schluessel_{};
    std::uint64_t zaehler_ = 0;
};

std::string base64url(const unsigned char* daten, std::size_t n) {
    std::string aus(sodium_base64_encoded_len(n, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(aus.data(), aus.size(), daten, n, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    aus.resize(aus.size() - 1); // the terminating zero
    return aus;
}

bool ist_ungekuerzt(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexwert(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string wert_dekodieren(std::string_view w) {
    std::string aus;
    aus.reserve(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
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

// Decodes one code point at `i` of valid UTF-8 and advances `i`.
char32_t codepunkt(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return c;
}

// The second word of a valid UTF-8 line, words separated by Unicode white space.
std::optional<std::string_view> zweites_wort(std::string_view zeile) {
    int wort = -1;
    std::size_t anfang = 0;
    bool im_wort = false;
    std::size_t i = 0;
    while (i < zeile.size()) {
        std::size_t vor = i;
        bool leer = plattform::ist_leerraum(codepunkt(zeile, i));
        if (!leer && !im_wort) {
            im_wort = true;
            ++wort;
            anfang = vor;
        } else if (leer && im_wort) {
            im_wort = false;
            if (wort == 1) return zeile.substr(anfang, vor - anfang);
        }
    }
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
    std::string text = base64url(bytes, n);
    sodium_memzero(roh.data(), roh.size());
    return text;
}

std::string code_challenge(std::string_view verifier) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char*>(verifier.data()),
                       verifier.size());
    return base64url(hash.data(), hash.size());
}

std::string prozent_kodieren(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string aus;
    aus.reserve(text.size());
    for (char z : text) {
        auto c = static_cast<unsigned char>(z);
        if (ist_ungekuerzt(c)) {
            aus += z;
        } else {
            aus += '%';
            aus += HEX[c >> 4];
            aus += HEX[c & 0x0F];
        }
    }
    return aus;
}

std::string redirect_uri(std::uint16_t port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/callback";
}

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
    while (anfang <= query.size()) {
        std::size_t ende = query.find('&', anfang);
        if (ende == std::string_view::npos) ende = query.size();
        std::string_view paar = query.substr(anfang, ende - anfang);
        anfang = ende + 1;
        auto gleich = paar.find('=');
        if (gleich == std::string_view::npos || paar.substr(0, gleich) != schluessel) continue;
        std::string wert = wert_dekodieren(paar.substr(gleich + 1));
        if (plattform::utf8_gueltig(wert)) return wert;
    }
    return std::nullopt;
}

std::optional<std::string> rueckruf_query(std::string_view zeile, bool vollstaendig) {
    constexpr std::string_view PRAEFIX = "/callback?";
    if (!vollstaendig || !plattform::utf8_gueltig(zeile)) return std::nullopt;
    auto ziel = zweites_wort(zeile);
    if (!ziel || ziel->size() < PRAEFIX.size() || !ziel->starts_with(PRAEFIX)) return std::nullopt;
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
    return rest.substr(0, rest.find('.'));
}

std::optional<std::string> base64url_dekodieren(std::string_view text) {
    if (sodium_init() < 0) return std::nullopt;
    std::string aus(text.size() / 4 * 3 + 3, '\0');
    std::size_t laenge = 0;
    const char* ende = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(aus.data()), aus.size(), text.data(),
                          text.size(), nullptr, &laenge, &ende,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        ende != text.data() + text.size())
        return std::nullopt;
    aus.resize(laenge);
    return aus;
}

std::optional<json::Wert> claims_lesen(std::string_view bytes) {
    return json::parsen(bytes);
}

std::optional<std::string> anzeigename_lesen(const json::Wert& wert) {
    if (wert.art != json::Wert::Art::Objekt) return std::nullopt;
    const json::Wert* name = json::mitglied(wert, "name");
    if (name == nullptr || name->art != json::Wert::Art::Text) return std::nullopt;
    return name->text;
}

std::optional<std::string> anzeigename_aus_antwort(const json::Wert& antwort) {
    if (antwort.art != json::Wert::Art::Objekt) return std::nullopt;
    const json::Wert* token = json::mitglied(antwort, "access_token");
    if (token == nullptr || token->art != json::Wert::Art::Text) return std::nullopt;
    auto teil = jwt_nutzdaten(token->text);
    if (!teil) return std::nullopt;
    auto bytes = base64url_dekodieren(*teil);
    if (!bytes) return std::nullopt;
    auto claims = claims_lesen(*bytes);
    if (!claims) return std::nullopt;
    return anzeigename_lesen(*claims);
}
