#include "konto/vpn_verbinden.hpp"

#include "ipc/verbindung.hpp"
#include "kodierung/base64.hpp"
#include "konto/api.hpp"
#include "konto/tunnel_wahl.hpp"

namespace {

bool geraet_bekannt(const Geraet& geraet, const std::vector<GeraetInfo>& liste) {
    for (const GeraetInfo& g : liste) {
        if (g.id == geraet.id && g.pubkey == geraet.pubkey) return true;
    }
    return false;
}

// Registers a new key pair; the secret bytes are wiped as soon as the exchange has ended,
// and their text is only made once the registration has succeeded.
Ergebnis<Geraet> neues_geraet(const std::string& zugang, const Einstellungen& e,
                              const Zufallsquelle& zufall) {
    GeheimerSchluessel geheim;
    if (auto r = schluessel_ziehen(geheim, zufall); !r) return r.als_fehler();
    const std::string pubkey = oeffentlicher_schluessel(geheim);
    auto info = geraet_registrieren(zugang, pubkey, e);
    if (!info) {
        geheim.loeschen();
        return info.als_fehler();
    }
    std::string private_key = base64_standard(geheim.bytes());
    geheim.loeschen();
    return Geraet{info->id, info->name, std::move(private_key), pubkey, info->ip, info->ip6};
}

// The last step of both roads: the chosen server and this device, as "verbinden" to the service.
void tunnel_anfordern(const Daten& snapshot, const Sender& sender, const Einstellungen& e) {
    const Server* server = gewaehlter_server(snapshot);
    if (!snapshot.geraet || server == nullptr) {
        sender.senden(Nachricht::Fehler{"Kein Server verfügbar"});
        return;
    }
    Anfrage anfrage{
        Anfrage::Verbinden{tunnel_config_bauen(*snapshot.geraet, *server, snapshot.lan_erlauben)}};
    auto status = anfrage_senden(anfrage, e);
    if (!status) {
        sender.senden(Nachricht::Fehler{status.fehler()});
    } else if (status->fehler) {
        sender.senden(Nachricht::Fehler{*status->fehler});
    }
}

} // namespace

void verbindung_herstellen(Daten snapshot, const Sender& sender, const Einstellungen& e,
                           const Zufallsquelle& zufall) {
    if (!snapshot.refresh_token) return;
    auto zugang = token_erneuern(*snapshot.refresh_token, e);
    if (!zugang) {
        if (zugang.fehler() == ABGEMELDET) {
            sender.senden(Nachricht::Abgemeldet{});
            sender.senden(Nachricht::Fehler{"Anmeldung abgelaufen – bitte neu anmelden"});
            return;
        }
        // Offline: connect from what is cached, without the management service.
        if (!snapshot.geraet || snapshot.server.empty()) {
            sender.senden(Nachricht::Fehler{zugang.fehler()});
            return;
        }
        tunnel_anfordern(snapshot, sender, e);
        return;
    }

    // A failed or empty server list keeps the cached one; it is not worth an error.
    if (auto liste = serverliste_laden(*zugang, e); liste && !liste->empty())
        snapshot.server = std::move(*liste);

    auto geraete = geraete_laden(*zugang, e);
    if (!geraete) {
        sender.senden(Nachricht::Fehler{geraete.fehler()});
        return;
    }
    if (!snapshot.geraet || !geraet_bekannt(*snapshot.geraet, *geraete)) {
        auto neu = neues_geraet(*zugang, e, zufall);
        if (!neu) {
            sender.senden(Nachricht::Fehler{neu.fehler()});
            return;
        }
        snapshot.geraet = std::move(*neu);
    }
    sender.senden(Nachricht::Daten{snapshot});
    tunnel_anfordern(snapshot, sender, e);
}
