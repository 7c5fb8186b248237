#include "konto/anmeldung.hpp"

#include "konto/anmeldung_werte.hpp"
#include "konto/api.hpp"
#include "konto/fertig_meldung.hpp"
#include "plattform/netz.hpp"
#include "plattform/plattform.hpp"

#include <thread>

namespace {

using Uhr = std::chrono::steady_clock;
constexpr std::size_t ZEILENGRENZE = 8192;

struct Zeile {
    std::string text;
    bool vollstaendig = true; // false: 8192 bytes without a line feed
};

// The request line up to and including its line feed; error when a receive fails or times out.
std::optional<Zeile> zeile_lesen(plattform::SocketNummer s) {
    Zeile z;
    char puffer[1024];
    while (z.text.size() < ZEILENGRENZE) {
        std::size_t frei = std::min(sizeof puffer, ZEILENGRENZE - z.text.size());
        auto n = plattform::empfangen(s, puffer, frei);
        if (!n) return std::nullopt;
        if (*n == 0) return z; // the peer ended before a line feed: judge what came
        std::string_view teil(puffer, *n);
        if (auto lf = teil.find('\n'); lf != std::string_view::npos) {
            z.text.append(teil.substr(0, lf + 1));
            return z;
        }
        z.text.append(teil);
    }
    z.vollstaendig = false;
    return z;
}

struct Rueckruf {
    plattform::Socket verbindung;
    std::string query;
};

// Accepts connections until the callback arrives or the wait limit has passed; every other
// request is answered with 404 and the wait goes on.
std::optional<Rueckruf> auf_rueckruf_warten(plattform::SocketNummer lauscher,
                                            const AnmeldeUmgebung& u) {
    const auto anfang = Uhr::now();
    while (Uhr::now() - anfang <= u.wartegrenze) {
        auto angenommen = plattform::tcp_annehmen(lauscher);
        if (!angenommen) {
            std::this_thread::sleep_for(u.pause);
            continue;
        }
        plattform::Socket verbindung = std::move(*angenommen);
        (void)plattform::blockierend_setzen(verbindung.get(), true);
        (void)plattform::empfangsgrenze_setzen(verbindung.get(),
                                               static_cast<int>(u.empfangsgrenze.count()));
        auto zeile = zeile_lesen(verbindung.get());
        if (!zeile) continue; // closed without a reply
        auto query = rueckruf_query(zeile->text, zeile->vollstaendig);
        if (!query) {
            (void)plattform::alles_senden(verbindung.get(), ANTWORT_404);
            continue;
        }
        return Rueckruf{std::move(verbindung), std::move(*query)};
    }
    return std::nullopt;
}

Ergebnis<plattform::Socket> lauscher_binden(const AnmeldeUmgebung& u) {
    auto lauscher = plattform::tcp_lauschen("127.0.0.1", u.einstellungen.rueckruf_port, 16);
    if (!lauscher) return fehler("Anmeldung läuft schon (Port belegt)");
    (void)plattform::blockierend_setzen(lauscher->get(), false);
    return lauscher;
}

// Everything after binding; the listener stays bound until the caller drops it, the code
// exchange included, so a second sign-in fails at once meanwhile.
Ergebnis<Anmeldung> mit_lauscher(plattform::SocketNummer lauscher, const AnmeldeUmgebung& u) {
    const std::uint16_t port = u.einstellungen.rueckruf_port;
    const std::string verifier = zufalls_text(48);
    const std::string state = zufalls_text(18);
    const std::string url =
        autorisierungs_url(u.einstellungen.id_basis, state, code_challenge(verifier), port);
    if (!u.url_oeffnen(url)) return fehler("Browser konnte nicht geöffnet werden");

    auto rueckruf = auf_rueckruf_warten(lauscher, u);
    if (!rueckruf) return fehler("Anmeldung abgelaufen");

    auto code = query_wert(rueckruf->query, "code");
    auto empfangen_state = query_wert(rueckruf->query, "state");
    const bool erfolg = code && empfangen_state && *empfangen_state == state;
    (void)plattform::alles_senden(rueckruf->verbindung.get(), antwort_seite(erfolg));
    rueckruf->verbindung.zuruecksetzen();
    if (!erfolg) return fehler("Anmeldung abgebrochen");

    auto antwort = u.code_einloesen(*code, verifier);
    if (!antwort) return antwort.als_fehler();
    const json::Wert* refresh = json::mitglied(*antwort, "refresh_token");
    if (antwort->art != json::Wert::Art::Objekt || refresh == nullptr ||
        refresh->art != json::Wert::Art::Text)
        return fehler("Anmeldung abgelehnt");
    return Anmeldung{refresh->text, anzeigename_aus_antwort(*antwort)};
}

} // namespace

Ergebnis<Anmeldung> anmeldung_durchfuehren(const AnmeldeUmgebung& u) {
    auto lauscher = lauscher_binden(u);
    if (!lauscher) return lauscher.als_fehler();
    return mit_lauscher(lauscher->get(), u);
}

AnmeldeUmgebung AnmeldeUmgebung::standard(const Einstellungen& e) {
    AnmeldeUmgebung u;
    u.einstellungen = e;
    u.url_oeffnen = [](const std::string& url) { return plattform::url_oeffnen(url); };
    u.code_einloesen = [e](const std::string& code, const std::string& verifier) {
        return ::code_einloesen(code, verifier, e);
    };
    return u;
}

void anmelden(Sender sender, const AnmeldeUmgebung& umgebung) {
    // Declared before the closing message, so the port is given up only after it.
    auto lauscher = lauscher_binden(umgebung);
    FertigMeldung fertig(sender);
    auto r = lauscher ? mit_lauscher(lauscher->get(), umgebung)
                      : Ergebnis<Anmeldung>(lauscher.als_fehler());
    if (r) {
        sender.senden(Nachricht::Angemeldet{std::move(r->refresh_token), std::move(r->name)});
    } else {
        sender.senden(Nachricht::Fehler{r.fehler()});
    }
}
