#pragma once
// The values and texts of the browser sign-in: the PKCE pair, the authorisation URL, the
// callback's request line and query, the result page and the display name from the token.
// All of it is pure, so it is tested and fuzzed without a socket.

#include "datensaetze/json.hpp"
#include "einstellungen/einstellungen.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* ANMELDE_SCOPE = "openid profile";

// n bytes from this thread's generator (seeded by the operating system) as base64url without
// padding: 48 bytes give 64 characters, 18 give 24.
std::string zufalls_text(std::size_t n);

// SHA-256 of the verifier's bytes as base64url without padding (43 characters).
std::string code_challenge(std::string_view verifier);

// "http://127.0.0.1:<port>/callback".
std::string redirect_uri(std::uint16_t port = ANMELDE_PORT);

std::string autorisierungs_url(std::string_view id_basis, std::string_view state,
                               std::string_view challenge, std::uint16_t port = ANMELDE_PORT);

// The decoded value of the first pair with exactly this key whose value decodes to valid UTF-8.
std::optional<std::string> query_wert(std::string_view query, std::string_view schluessel);

// The query of a callback request line ("GET /callback?... HTTP/1.1"); absent for any other
// request, which gets the 404 reply. `vollstaendig` is false when the line hit the length limit
// without ending.
std::optional<std::string> rueckruf_query(std::string_view zeile, bool vollstaendig);

// The result page, success or failure, and the replies written on the loopback connection.
std::string anmeldeseite(bool erfolg);
std::string antwort_seite(bool erfolg);
inline constexpr std::string_view ANTWORT_404 =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// The part between the first and the second "." (or to the end); absent without a ".".
std::optional<std::string_view> jwt_nutzdaten(std::string_view token);

std::optional<json::Wert> claims_lesen(std::string_view bytes);
std::optional<std::string> anzeigename_lesen(const json::Wert& wert);

// The display name from a token reply's "access_token"; absent as soon as a step fails.
std::optional<std::string> anzeigename_aus_antwort(const json::Wert& antwort);
