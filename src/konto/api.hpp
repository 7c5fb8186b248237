#pragma once
// The exchanges with the sign-in service (VeltoID) and the management service. Each operation
// builds its own client, performs one request, blocks its caller until the exchange has ended
// and returns its value or one finished German text for the user.

#include "datensaetze/json.hpp"
#include "datensaetze/server.hpp"
#include "einstellungen/einstellungen.hpp"
#include "grundlagen/ergebnis.hpp"
#include "http/http.hpp"

#include <string>
#include <vector>

// The one error text a caller compares: the sign-in service no longer takes the refresh token.
inline constexpr const char* ABGEMELDET = "ABGEMELDET";

// A fresh client: the settings' limit on the whole exchange (20 s), User-Agent, built-in roots.
Ergebnis<http::Client> api_client(const Einstellungen& e = Einstellungen::vom_build());

// A management reply: its JSON value on status 200–299 (null when the body is unreadable or
// no JSON), else its "fehler" text or "Server-Fehler".
Ergebnis<json::Wert> antwort_pruefen(const http::Antwort& antwort);

Ergebnis<json::Wert> code_einloesen(const std::string& code, const std::string& verifier,
                                    const Einstellungen& e = Einstellungen::vom_build());
Ergebnis<std::string> token_erneuern(const std::string& refresh_token,
                                     const Einstellungen& e = Einstellungen::vom_build());
void token_widerrufen(const std::string& refresh_token,
                      const Einstellungen& e = Einstellungen::vom_build());

Ergebnis<std::vector<Server>>
serverliste_laden(const std::string& zugang, const Einstellungen& e = Einstellungen::vom_build());
Ergebnis<std::vector<GeraetInfo>>
geraete_laden(const std::string& zugang, const Einstellungen& e = Einstellungen::vom_build());
Ergebnis<GeraetInfo> geraet_registrieren(const std::string& zugang, const std::string& pubkey,
                                         const Einstellungen& e = Einstellungen::vom_build());
Ergebnis<void> geraet_entfernen(const std::string& zugang, const std::string& id,
                                const Einstellungen& e = Einstellungen::vom_build());
