#include "konto/anmeldung.hpp"

#include "konto/anmeldung_werte.hpp"
#include "konto/api.hpp"
#include "plattform/netz.hpp"
#include "plattform/plattform.hpp"

#include <algorithm>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;
constexpr std::size_t ZEILENGRENZE = 8192;
// Connections read side by side. When all are taken, the oldest gives way: a flood of idle
// connections then pushes out its own members, not the browser's, which sends at once.
constexpr std::size_t OFFEN_MAX = 64;

// An accepted connection whose request line is still coming.
struct Offen {
    plattform::Socket verbindung;
    Uhr::time_point frist;
    std::string zeile;
};

enum class Lesestand { Weiter, Beendet, Abgebrochen };

// Adds what is waiting to the line. Beendet: a line feed came, the stream ended, or the line
// reached its bound; Abgebrochen: the receive failed. Not the local connection's line reader:
// that one blocks on one socket and keeps what follows a line for the next, while this one
// takes what is waiting on each of many connections and judges a line as soon as it reaches
// the bound, without waiting for the stream's end.
Lesestand weiterlesen(Offen& o) {
    char puffer[1024];
    while (o.zeile.size() < ZEILENGRENZE) {
        std::size_t frei = std::min(sizeof puffer, ZEILENGRENZE - o.zeile.size());
        auto n = plattform::empfangen_ohne_warten(o.verbindung.get(), puffer, frei);
        if (!n) return Lesestand::Abgebrochen;
        if (!*n) return Lesestand::Weiter;
        if (**n == 0) return Lesestand::Beendet; // judge what came
        std::string_view teil(puffer, **n);
        if (auto lf = teil.find('\n'); lf != std::string_view::npos) {
            o.zeile.append(teil.substr(0, lf + 1));
            return Lesestand::Beendet;
        }
        o.zeile.append(teil);
    }
    return Lesestand::Beendet;
}

// Takes the connections waiting on the listener; false when there was none to take.
bool annehmen(plattform::SocketNummer lauscher, std::vector<Offen>& offen,
              const AnmeldeUmgebung& u) {
    bool genommen = false;
    for (std::size_t i = 0; i < OFFEN_MAX; ++i) {
        auto angenommen = plattform::tcp_annehmen(lauscher);
        if (!angenommen) break;
        genommen = true;
        (void)plattform::blockierend_setzen(angenommen->get(), false);
        if (offen.size() == OFFEN_MAX) offen.erase(offen.begin());
        offen.push_back({std::move(*angenommen), Uhr::now() + u.zeilenfrist, {}});
    }
    return genommen;
}

struct Rueckruf {
    plattform::Socket verbindung;
    std::string query;
};

// Waits until the listener or a connection can be read: at most one pause, and never past the
// earliest deadline. False when the listener was not among them.
bool warten(plattform::SocketNummer lauscher, const std::vector<Offen>& offen, Uhr::time_point bis,
            const AnmeldeUmgebung& u) {
    std::vector<plattform::SocketNummer> sockets{lauscher};
    for (const auto& o : offen) {
        sockets.push_back(o.verbindung.get());
        bis = std::min(bis, o.frist);
    }
    bis = std::min(bis, Uhr::now() + u.pause);
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(bis - Uhr::now()).count();
    auto bereit = plattform::lesbar_warten(sockets, static_cast<int>(std::max<long long>(ms, 0)));
    if (!bereit) {
        std::this_thread::sleep_for(u.pause);
        return false;
    }
    return bereit->at(0);
}

// Accepts connections until the callback arrives or the wait limit has passed; every other
// request is answered with 404 and the wait goes on. Connections are read side by side, each
// with its own deadline from its acceptance, so a slow or silent one never holds up the
// browser's; the wait limit closes whatever is still being read.
std::optional<Rueckruf> auf_rueckruf_warten(plattform::SocketNummer lauscher,
                                            const AnmeldeUmgebung& u) {
    const auto ende = Uhr::now() + u.wartegrenze;
    std::vector<Offen> offen;
    while (Uhr::now() <= ende) {
        bool lauscher_bereit = warten(lauscher, offen, ende, u);
        // A listener that stays readable without giving a connection (no descriptors left)
        // must not spin.
        if (!annehmen(lauscher, offen, u) && lauscher_bereit) std::this_thread::sleep_for(u.pause);

        for (auto it = offen.begin(); it != offen.end();) {
            Lesestand stand = weiterlesen(*it);
            if (stand == Lesestand::Weiter && Uhr::now() < it->frist) {
                ++it;
                continue;
            }
            if (stand == Lesestand::Beendet) {
                const bool vollstaendig =
                    it->zeile.size() < ZEILENGRENZE || it->zeile.back() == '\n';
                if (auto query = rueckruf_query(it->zeile, vollstaendig)) {
                    (void)plattform::blockierend_setzen(it->verbindung.get(), true);
                    return Rueckruf{std::move(it->verbindung), std::move(*query)};
                }
                (void)plattform::alles_senden(it->verbindung.get(), ANTWORT_404);
            }
            // Answered, failed or past its deadline: closed, without a reply unless answered.
            it = offen.erase(it);
        }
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
    const std::string* refresh = json::text_mitglied(*antwort, "refresh_token");
    if (refresh == nullptr) return fehler("Anmeldung abgelehnt");
    return Anmeldung{*refresh, anzeigename_aus_antwort(*antwort)};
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

plattform::Socket anmelden(Sender sender, const AnmeldeUmgebung& umgebung) {
    auto lauscher = lauscher_binden(umgebung);
    auto r = lauscher ? mit_lauscher(lauscher->get(), umgebung)
                      : Ergebnis<Anmeldung>(lauscher.als_fehler());
    if (r) {
        sender.senden(Nachricht::Angemeldet{std::move(r->refresh_token), std::move(r->name)});
    } else {
        sender.senden(Nachricht::Fehler{r.fehler()});
    }
    return lauscher ? std::move(*lauscher) : plattform::Socket{};
}
