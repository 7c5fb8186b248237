/*
 * Loads the account's devices, removes one, or signs out. The two device jobs first trade the
 * refresh token for an access token and stop at the first failing exchange with the management
 * service, sending that step's error text. Signing out ignores failures on the way and ends by
 * reporting `Abgemeldet`.
 */
#include "konto/geraete_jobkoerper.hpp"

#include "ipc/verbindung.hpp"
#include "konto/api.hpp"

void geraete_abrufen(std::string refresh_token, const Sender& sender, const Einstellungen& e) {
    auto zugang = token_erneuern(refresh_token, e);
    if (!zugang) {
        sender.senden(Nachricht::Fehler{zugang.fehler()});
        return;
    }
    auto liste = geraete_laden(*zugang, e);
    if (!liste) {
        sender.senden(Nachricht::Fehler{liste.fehler()});
        return;
    }
    sender.senden(Nachricht::Geraete{std::move(*liste)});
}

void geraet_loeschen(Daten kopie, std::string refresh_token, std::string geraet_id,
                     bool dieses_geraet, const Sender& sender, const Einstellungen& e) {
    auto zugang = token_erneuern(refresh_token, e);
    if (!zugang) {
        sender.senden(Nachricht::Fehler{zugang.fehler()});
        return;
    }
    if (auto r = geraet_entfernen(*zugang, geraet_id, e); !r) {
        sender.senden(Nachricht::Fehler{r.fehler()});
        return;
    }
    auto liste = geraete_laden(*zugang, e);
    if (!liste) {
        sender.senden(Nachricht::Fehler{liste.fehler()});
        return;
    }
    if (dieses_geraet) {
        // The tunnel runs on the removed key; the service gets to drop it before the window
        // forgets the device.
        (void)anfrage_senden(Anfrage{Anfrage::Trennen{}}, e);
        // With no device in the window's Daten, the next online connect registers a new key pair.
        kopie.geraet.reset();
        sender.senden(Nachricht::Daten{std::move(kopie)});
    }
    sender.senden(Nachricht::Geraete{std::move(*liste)});
}

void abmelden(std::optional<std::string> refresh_token, std::optional<Geraet> geraet,
              const Sender& sender, const Einstellungen& e) {
    (void)anfrage_senden(Anfrage{Anfrage::Trennen{}}, e);
    if (refresh_token) {
        // Removal needs both a fresh access token and a known device; without either, the sign-out
        // still goes on.
        if (auto zugang = token_erneuern(*refresh_token, e); zugang && geraet)
            (void)geraet_entfernen(*zugang, geraet->id, e);
        // Revoked last, because the renewal above still needs this token.
        token_widerrufen(*refresh_token, e);
    }
    sender.senden(Nachricht::Abgemeldet{});
}
