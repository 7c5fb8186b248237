#pragma once
// The sign-in job: OAuth 2 authorisation code flow with PKCE and a loopback redirect.

#include "datensaetze/json.hpp"
#include "einstellungen/einstellungen.hpp"
#include "grundlagen/ergebnis.hpp"
#include "kanal/nachricht.hpp"
#include "plattform/netz.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

struct Anmeldung {
    std::string refresh_token;
    std::optional<std::string> name;
};

// What the sign-in reaches outside itself; tests replace parts of it.
struct AnmeldeUmgebung {
    Einstellungen einstellungen = Einstellungen::vom_build();
    std::function<Ergebnis<void>(const std::string& url)> url_oeffnen;
    std::function<Ergebnis<json::Wert>(const std::string& code, const std::string& verifier)>
        code_einloesen;
    std::chrono::milliseconds wartegrenze{std::chrono::seconds(300)};
    std::chrono::milliseconds pause{100}; // longest wait between two looks at the listener
    // An accepted connection's request line must have come this long after its acceptance.
    std::chrono::milliseconds zeilenfrist{std::chrono::seconds(5)};

    // The platform's URL opener and the real code exchange against `e`.
    static AnmeldeUmgebung standard(const Einstellungen& e = Einstellungen::vom_build());
};

// The whole sign-in up to the tokens; error: the finished text for the user.
Ergebnis<Anmeldung> anmeldung_durchfuehren(const AnmeldeUmgebung& umgebung);

// The job body: `Nachricht::Angemeldet` or `Nachricht::Fehler`. Hands back its listener, still
// bound (empty when binding failed): the job closes it only after its `Nachricht::Fertig`, so a
// second sign-in fails at once until the first has ended.
[[nodiscard]] plattform::Socket
anmelden(Sender sender, const AnmeldeUmgebung& umgebung = AnmeldeUmgebung::standard());
