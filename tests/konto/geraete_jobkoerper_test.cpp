// The device jobs and the sign-out against the local world and a stand-in service, each run as
// its starter runs it (mit_fertig).
#include "kanal/fertig_meldung.hpp"
#include "konto/geraete_jobkoerper.hpp"
#include "konto/jobwelt.hpp"

#include <gtest/gtest.h>

namespace {

using jobtest::Jobwelt;
using Namen = std::vector<std::string>;

// Replaces the whole device list of the already running world, hence the lock. Only g-b has an
// ip6, so a test can see that the field survives the trip.
void geraete_anlegen(Jobwelt& w) {
    std::lock_guard l(w.welt.sperre());
    w.welt.geraete = {GeraetInfo{"g-a", "Laptop", "PA", "10.64.0.2", ""},
                      GeraetInfo{"g-b", "Handy", "PB", "10.64.0.3", "fd00::3"}};
}

// Gives the list of the first Geraete message. No such message also gives an empty list, so the
// tests check the message names first.
std::vector<GeraetInfo> geraete_aus(const std::vector<Nachricht>& n) {
    for (const auto& m : n)
        if (auto* g = std::get_if<Nachricht::Geraete>(&m.inhalt)) return g->geraete;
    return {};
}

// Method and path must match exactly, so a removal is only found with its device id in the path.
bool aufgerufen(const Jobwelt& w, const std::string& methode, const std::string& pfad) {
    for (const auto& a : w.welt.aufzeichnungen())
        if (a.methode == methode && a.pfad == pfad) return true;
    return false;
}

TEST(Geraetejobs, AbrufenErfolgUndFehler) {
    Jobwelt w;
    geraete_anlegen(w);
    mit_fertig(w.protokoll.sender,
               [&] { geraete_abrufen(w.refresh_token, w.protokoll.sender, w.e); });
    // Fertig comes from mit_fertig, not from the job, and must be the last message after success
    // and failure alike.
    EXPECT_EQ(w.protokoll.namen(), (Namen{"Geraete", "Fertig"}));
    auto liste = geraete_aus(w.protokoll.nachrichten());
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].id, "g-a");
    EXPECT_EQ(liste[1].ip6, "fd00::3");

    // A rejected refresh token is shown as it came; nobody is signed out.
    Jobwelt w2;
    mit_fertig(w2.protokoll.sender,
               [&] { geraete_abrufen("unbekannt", w2.protokoll.sender, w2.e); });
    EXPECT_EQ(w2.protokoll.namen(), (Namen{"Fehler:ABGEMELDET", "Fertig"}));

    // Protokoll keeps its entries, so each case takes a new world; reusing one would leave the
    // names of the earlier run at the front.
    Jobwelt w3;
    w3.welt.ersetzen("GET /vpn/v1/geraete", welt::Ersatz::fehler(500, "Datenbank weg"));
    mit_fertig(w3.protokoll.sender,
               [&] { geraete_abrufen(w3.refresh_token, w3.protokoll.sender, w3.e); });
    EXPECT_EQ(w3.protokoll.namen(), (Namen{"Fehler:Datenbank weg", "Fertig"}));
}

TEST(Geraetejobs, AnderesGeraetEntfernen) {
    Jobwelt w;
    geraete_anlegen(w);
    Daten d;
    d.refresh_token = w.refresh_token;
    // The flag false says that the device is not this one: no disconnect and no new Daten, just
    // the list as it stands after the removal.
    mit_fertig(w.protokoll.sender,
               [&] { geraet_loeschen(d, w.refresh_token, "g-b", false, w.protokoll.sender, w.e); });
    EXPECT_EQ(w.protokoll.namen(), (Namen{"Geraete", "Fertig"}));
    auto liste = geraete_aus(w.protokoll.nachrichten());
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].id, "g-a");
}

TEST(Geraetejobs, DiesesGeraetEntfernenTrenntZuerst) {
    Jobwelt w;
    geraete_anlegen(w);
    Daten d;
    d.refresh_token = w.refresh_token;
    d.geraet = Geraet{"g-a", "Laptop", "PRIV", "PA", "10.64.0.2", ""};
    d.server = w.server;
    mit_fertig(w.protokoll.sender,
               [&] { geraet_loeschen(d, w.refresh_token, "g-a", true, w.protokoll.sender, w.e); });
    // The order is dependable across both sources, because Protokoll empties the channel before it
    // records a service request. The disconnect therefore really came before the new Daten and the
    // list.
    EXPECT_EQ(w.protokoll.namen(), (Namen{"dienst:trennen", "Daten", "Geraete", "Fertig"}));
    for (const auto& n : w.protokoll.nachrichten()) {
        if (auto* neu = std::get_if<Nachricht::Daten>(&n.inhalt)) {
            // Compares the complete Daten, so only the device may be gone; the refresh token and
            // the server list have to survive.
            Daten erwartet = d;
            erwartet.geraet.reset();
            EXPECT_EQ(neu->daten, erwartet);
        }
    }
}

TEST(Geraetejobs, EntfernenScheitertJeSchritt) {
    struct Fall {
        const char* route;
        welt::Ersatz ersatz;
        std::string fehler;
    };
    // Each row breaks one step: renewing the token, removing the device, loading the list. Since
    // the flag is true, a disconnect or new Daten would appear in the names if the job went that
    // far before failing.
    const Fall faelle[] = {
        {"POST /oauth/token", welt::Ersatz::fehler(401, "x"), "ABGEMELDET"},
        {"DELETE /vpn/v1/geraete/", welt::Ersatz::fehler(404, "Unbekanntes Gerät"),
         "Unbekanntes Gerät"},
        // Removed, but the list does not load: the window keeps its device, nothing is
        // disconnected.
        {"GET /vpn/v1/geraete", welt::Ersatz::fehler(500, "Liste weg"), "Liste weg"},
    };
    for (const auto& f : faelle) {
        Jobwelt w;
        geraete_anlegen(w);
        w.welt.ersetzen(f.route, f.ersatz);
        Daten d;
        d.geraet = Geraet{"g-a", "Laptop", "PRIV", "PA", "10.64.0.2", ""};
        mit_fertig(w.protokoll.sender, [&] {
            geraet_loeschen(d, w.refresh_token, "g-a", true, w.protokoll.sender, w.e);
        });
        EXPECT_EQ(w.protokoll.namen(), (Namen{"Fehler:" + f.fehler, "Fertig"})) << f.route;
    }
}

TEST(Abmelden, MitTokenUndGeraet) {
    Jobwelt w;
    geraete_anlegen(w);
    mit_fertig(w.protokoll.sender, [&] {
        abmelden(w.refresh_token, Geraet{"g-a", "Laptop", "PRIV", "PA", "10.64.0.2", ""},
                 w.protokoll.sender, w.e);
    });
    // Signing out ends in Abgemeldet, with the disconnect ahead of it and no list or Daten
    // message.
    EXPECT_EQ(w.protokoll.namen(), (Namen{"dienst:trennen", "Abgemeldet", "Fertig"}));
    EXPECT_TRUE(aufgerufen(w, "DELETE", "/vpn/v1/geraete/g-a"));
    auto widerruf = w.welt.letzte("/oauth/revoke");
    ASSERT_TRUE(widerruf);
    // Tokens and devices are read directly from the world, which its handlers also use, so the
    // lock is held to the end of the test.
    std::lock_guard l(w.welt.sperre());
    EXPECT_FALSE(w.welt.refresh_tokens.count(w.refresh_token));
    // Only the device of this machine is removed; g-b stays.
    EXPECT_EQ(w.welt.geraete.size(), 1u);
}

TEST(Abmelden, OhneTokenNurTrennen) {
    Jobwelt w;
    mit_fertig(w.protokoll.sender,
               [&] { abmelden(std::nullopt, std::nullopt, w.protokoll.sender, w.e); });
    EXPECT_EQ(w.protokoll.namen(), (Namen{"dienst:trennen", "Abgemeldet", "Fertig"}));
    // With no token there is nothing to renew, revoke or delete, so the world must not see a
    // single request, yet the disconnect is still sent.
    EXPECT_TRUE(w.welt.aufzeichnungen().empty());
}

TEST(Abmelden, MitTokenOhneGeraet) {
    Jobwelt w;
    mit_fertig(w.protokoll.sender,
               [&] { abmelden(w.refresh_token, std::nullopt, w.protokoll.sender, w.e); });
    EXPECT_EQ(w.protokoll.namen(), (Namen{"dienst:trennen", "Abgemeldet", "Fertig"}));
    // The token is renewed even without a device to remove, so a missing device shortens the
    // sequence only by the DELETE.
    EXPECT_TRUE(aufgerufen(w, "POST", "/oauth/token"));
    EXPECT_TRUE(aufgerufen(w, "POST", "/oauth/revoke"));
    EXPECT_FALSE(aufgerufen(w, "DELETE", "/vpn/v1/geraete/g-a"));
}

TEST(Abmelden, AnmeldedienstVersagtUndDienstAus) {
    Jobwelt w;
    geraete_anlegen(w);
    w.welt.ersetzen("POST /oauth/token", welt::Ersatz::fehler(500, "x"));
    Einstellungen e = w.e;
    e.dienst_port = 1; // the service is not running
    mit_fertig(w.protokoll.sender, [&] {
        abmelden(w.refresh_token, Geraet{"g-a", "Laptop", "PRIV", "PA", "10.64.0.2", ""},
                 w.protokoll.sender, e);
    });
    EXPECT_EQ(w.protokoll.namen(), (Namen{"Abgemeldet", "Fertig"}));
    // Revoking needs just the refresh token, so it goes ahead without an access token. The DELETE
    // does need one, and both devices remain.
    EXPECT_TRUE(aufgerufen(w, "POST", "/oauth/revoke"));
    std::lock_guard l(w.welt.sperre());
    EXPECT_EQ(w.welt.geraete.size(), 2u);
}

TEST(Abmelden, AnmeldedienstNichtErreichbar) {
    Jobwelt w;
    Einstellungen e = w.e;
    // Only the sign-in service moves out of reach. The management service would still answer, but
    // no access token can be had for the DELETE.
    e.id_basis = w.welt.abbruch_einstellungen().id_basis;
    mit_fertig(w.protokoll.sender, [&] {
        abmelden(w.refresh_token, Geraet{"g-a", "Laptop", "PRIV", "PA", "10.64.0.2", ""},
                 w.protokoll.sender, e);
    });
    EXPECT_EQ(w.protokoll.namen(), (Namen{"dienst:trennen", "Abgemeldet", "Fertig"}));
    EXPECT_FALSE(aufgerufen(w, "DELETE", "/vpn/v1/geraete/g-a"));
}

} // namespace
