// The connect job against the local world and a stand-in service.
#include "konto/anmeldung_werte.hpp"
#include "konto/jobwelt.hpp"
#include "konto/vpn_verbinden.hpp"

#include <gtest/gtest.h>
#include <sodium.h>
#ifndef _WIN32
#include "attrappen/fremder_lauscher.hpp"
#endif

namespace {

using jobtest::Jobwelt;
using Namen = std::vector<std::string>;

// Signed in with a token the world accepts, but without a device or a cached server list; each
// test adds what its case needs.
Daten angemeldet(const Jobwelt& w) {
    Daten d;
    d.refresh_token = w.refresh_token;
    d.name = "Erika";
    return d;
}

// The world knows this device under its key.
Geraet bekanntes_geraet(Jobwelt& w) {
    Geraet g{"laptop-7", "Laptop", "UFJJVg==", "UFVCMQ==", "10.64.0.2/32", ""};
    std::lock_guard l(w.welt.sperre());
    // The world gets the public key only, so the job can take the private key of a known device
    // from nowhere but the account data passed to it.
    w.welt.geraete.push_back(GeraetInfo{g.id, g.name, g.pubkey, g.ip, g.ip6});
    return g;
}

// Gives the first such message. Throwing when there is none makes the test fail there instead of
// going on with default data that might match by chance.
Daten daten_aus(const std::vector<Nachricht>& n) {
    for (const auto& m : n)
        if (auto* d = std::get_if<Nachricht::Daten>(&m.inhalt)) return d->daten;
    throw std::runtime_error("keine Daten");
}

TunnelConfig verbinden_aus(const std::vector<Anfrage>& a) {
    for (const auto& x : a)
        if (auto* v = std::get_if<Anfrage::Verbinden>(&x.befehl)) return v->config;
    throw std::runtime_error("kein verbinden");
}

// The method has to be compared too: the device list is fetched by GET from the same path, and
// that is no registration.
bool registriert(const Jobwelt& w) {
    for (const auto& a : w.welt.aufzeichnungen())
        if (a.methode == "POST" && a.pfad == "/vpn/v1/geraete") return true;
    return false;
}

TEST(VpnVerbinden, OhneRefreshTokenGeschiehtNichts) {
    Jobwelt w;
    verbindung_herstellen(Daten{}, w.protokoll.sender, w.e);
    EXPECT_EQ(w.protokoll.namen(), Namen{});
    EXPECT_TRUE(w.welt.aufzeichnungen().empty());
}

TEST(VpnVerbinden, OnlineMitNeuemGeraet) {
    Jobwelt w;
    Daten d = angemeldet(w);
    d.server = {jobtest::testserver("alt")};
    // "ams" is missing from the cached list, which holds only "alt". The choice can succeed only
    // if the job looks it up in the list it has just fetched.
    d.server_id = "ams";
    d.lan_erlauben = false;
    verbindung_herstellen(d, w.protokoll.sender, w.e);
    // The order counts: the log takes in the window's waiting messages before it notes a request,
    // so this shows that the window had the new key before the service was asked to use it.
    EXPECT_EQ(w.protokoll.namen(), (Namen{"Daten", "dienst:verbinden"}));

    const Daten neu = daten_aus(w.protokoll.nachrichten());
    EXPECT_EQ(neu.server, w.server); // the reply's list, in its order
    EXPECT_EQ(neu.server_id, "ams");
    ASSERT_TRUE(neu.geraet);
    const Geraet& g = *neu.geraet;
    // 32 bytes are ten groups of three and two bytes left over: 11 * 4 = 44 characters, the last
    // of them one '='.
    ASSERT_EQ(g.private_key.size(), 44u);
    ASSERT_EQ(g.pubkey.size(), 44u);
    EXPECT_EQ(g.private_key.back(), '=');
    // The stored private key is the secret drawn; the registered key is its X25519 point.
    unsigned char roh[32], punkt[32];
    size_t laenge = 0;
    // With no characters to ignore and no end pointer, sodium refuses anything that follows the
    // value, so the stored text has to be exactly one key.
    ASSERT_EQ(sodium_base642bin(roh, 32, g.private_key.data(), g.private_key.size(), nullptr,
                                &laenge, nullptr, sodium_base64_VARIANT_ORIGINAL),
              0);
    ASSERT_EQ(laenge, 32u);
    crypto_scalarmult_curve25519_base(punkt, roh);
    // 44 characters and the terminating zero.
    char text[45];
    sodium_bin2base64(text, sizeof text, punkt, 32, sodium_base64_VARIANT_ORIGINAL);
    EXPECT_EQ(g.pubkey, text);
    auto registrierung = w.welt.letzte("/vpn/v1/geraete");
    ASSERT_TRUE(registrierung);
    // The whole body is compared, so nothing but the public key may leave the machine here, least
    // of all the private one.
    EXPECT_EQ(registrierung->koerper, "{\"pubkey\":\"" + g.pubkey + "\"}");
    {
        std::lock_guard l(w.welt.sperre());
        ASSERT_EQ(w.welt.geraete.size(), 1u);
        EXPECT_EQ(g.id, w.welt.geraete[0].id);
        EXPECT_EQ(g.ip, w.welt.geraete[0].ip);
    }

    const TunnelConfig c = verbinden_aus(w.protokoll.anfragen());
    EXPECT_EQ(c.private_key, g.private_key);
    EXPECT_EQ(c.server_pubkey, "PUB-ams");
    EXPECT_EQ(c.adresse4, g.ip);
    EXPECT_FALSE(c.lan_erlauben);
}

TEST(VpnVerbinden, BekanntesGeraetBleibt) {
    Jobwelt w;
    Daten d = angemeldet(w);
    d.geraet = bekanntes_geraet(w);
    verbindung_herstellen(d, w.protokoll.sender, w.e);
    EXPECT_EQ(w.protokoll.namen(), (Namen{"Daten", "dienst:verbinden"}));
    EXPECT_EQ(daten_aus(w.protokoll.nachrichten()).geraet, d.geraet);
    EXPECT_FALSE(registriert(w));
    EXPECT_EQ(verbinden_aus(w.protokoll.anfragen()).private_key, "UFJJVg==");
    // No server_id is set, so the first server of the fetched list is taken.
    EXPECT_EQ(verbinden_aus(w.protokoll.anfragen()).server_pubkey, "PUB-fra");
}

TEST(VpnVerbinden, GleicheIdAndererSchluesselGibtNeuesGeraet) {
    Jobwelt w;
    Daten d = angemeldet(w);
    d.geraet = bekanntes_geraet(w);
    // The id still matches the world's entry, but the key there is "UFVCMQ==". Matching by id
    // alone would keep a key pair the world does not have for this device, so the job has to
    // register a new one.
    d.geraet->pubkey = "ANDERS==";
    verbindung_herstellen(d, w.protokoll.sender, w.e);
    EXPECT_EQ(w.protokoll.namen(), (Namen{"Daten", "dienst:verbinden"}));
    const Daten neu = daten_aus(w.protokoll.nachrichten());
    ASSERT_TRUE(neu.geraet);
    EXPECT_NE(neu.geraet->id, "laptop-7");
    EXPECT_NE(neu.geraet->private_key, "UFJJVg==");
}

TEST(VpnVerbinden, AbgelaufeneAnmeldungMeldetAbUndFragtDenDienstNicht) {
    Jobwelt w;
    Daten d = angemeldet(w);
    d.refresh_token = "unbekannt";
    d.geraet = bekanntes_geraet(w);
    // Device and server list would be enough to connect, as the offline test shows. They are here
    // to prove that a refused token, unlike an unreachable sign-in, does not fall back on them.
    d.server = w.server;
    verbindung_herstellen(d, w.protokoll.sender, w.e);
    EXPECT_EQ(w.protokoll.namen(),
              (Namen{"Abgemeldet", "Fehler:Anmeldung abgelaufen – bitte neu anmelden"}));
}

TEST(VpnVerbinden, OfflineAusDemZwischenspeicher) {
    Jobwelt w;
    Daten d = angemeldet(w);
    d.geraet = bekanntes_geraet(w);
    d.server = w.server;
    d.server_id = "vie";
    Einstellungen e = w.e;
    // Only the sign-in address is replaced; the management address still works. The loop over the
    // recorded requests therefore shows that the job does not even try it without a sign-in.
    e.id_basis = w.welt.abbruch_einstellungen().id_basis;
    verbindung_herstellen(d, w.protokoll.sender, e);
    // No "Daten" this time: nothing was fetched, so the window has nothing new to store.
    EXPECT_EQ(w.protokoll.namen(), (Namen{"dienst:verbinden"}));
    EXPECT_EQ(verbinden_aus(w.protokoll.anfragen()).server_pubkey, "PUB-vie");
    for (const auto& a : w.welt.aufzeichnungen())
        EXPECT_FALSE(a.pfad.starts_with("/vpn")) << a.pfad;

    // Without a stored device there is nothing to connect with.
    Jobwelt w2;
    Daten ohne = angemeldet(w2);
    // The cached servers alone do not help, and the window hears why the sign-in failed, not that
    // a device is missing.
    ohne.server = w2.server;
    Einstellungen e2 = w2.e;
    e2.id_basis = w2.welt.abbruch_einstellungen().id_basis;
    verbindung_herstellen(ohne, w2.protokoll.sender, e2);
    EXPECT_EQ(w2.protokoll.namen(), (Namen{"Fehler:VeltoID nicht erreichbar"}));
}

// Each step of the world failing in turn, and what the window hears.
TEST(VpnVerbinden, FehlerJeSchritt) {
    struct Fall {
        const char* route;
        welt::Ersatz ersatz;
        Namen erwartet;
    };
    // Only the server list may fail without stopping the job, because the cached one can stand in;
    // an empty list in a good reply counts the same. A failure at the devices or the token ends it
    // with a single error: the world's own text if the reply carries one, else a fixed one. A
    // token reply of 500 without JSON is not a refused token, so no "Abgemeldet" appears.
    const Fall faelle[] = {
        {"GET /vpn/v1/server", welt::Ersatz::fehler(500, "kaputt"), {"Daten", "dienst:verbinden"}},
        {"GET /vpn/v1/server",
         welt::Ersatz::antwort(200, R"({"server":[]})"),
         {"Daten", "dienst:verbinden"}},
        {"GET /vpn/v1/geraete", welt::Ersatz::fehler(503, "Wartung"), {"Fehler:Wartung"}},
        {"GET /vpn/v1/geraete", welt::Ersatz::kein_json(), {"Fehler:Geräteliste ungültig"}},
        {"POST /vpn/v1/geraete",
         welt::Ersatz::fehler(409, "Zu viele Geräte"),
         {"Fehler:Zu viele Geräte"}},
        {"POST /oauth/token",
         welt::Ersatz::kein_json(500),
         {"Fehler:Ungültige Antwort von VeltoID"}},
    };
    for (const auto& f : faelle) {
        // A fresh world for each case, so that neither a replaced route nor an old log entry
        // reaches the next one.
        Jobwelt w;
        w.welt.ersetzen(f.route, f.ersatz);
        Daten d = angemeldet(w);
        d.server = {jobtest::testserver("alt")};
        verbindung_herstellen(d, w.protokoll.sender, w.e);
        EXPECT_EQ(w.protokoll.namen(), f.erwartet) << f.route;
        if (f.erwartet.front() == "Daten") {
            // The cached list stays and goes back unchanged.
            EXPECT_EQ(daten_aus(w.protokoll.nachrichten()).server, d.server);
            EXPECT_EQ(verbinden_aus(w.protokoll.anfragen()).server_pubkey, "PUB-alt");
        }
    }
}

TEST(VpnVerbinden, LeereListenGebenKeinenServer) {
    Jobwelt w;
    {
        std::lock_guard l(w.welt.sperre());
        w.welt.server.clear();
    }
    // The account data has no cached list either, so both sources are empty. "Daten" still reaches
    // the window before the error, and the service is not asked.
    verbindung_herstellen(angemeldet(w), w.protokoll.sender, w.e);
    EXPECT_EQ(w.protokoll.namen(), (Namen{"Daten", "Fehler:Kein Server verfügbar"}));
}

TEST(VpnVerbinden, AntwortDesDienstes) {
    Jobwelt w;
    Status s;
    // The service answers, but with an error in its status. The request is therefore in the log,
    // and the text reaches the window unchanged.
    s.fehler = "amneziawg.exe fehlt";
    w.dienst.antwort_setzen(s);
    Daten d = angemeldet(w);
    d.geraet = bekanntes_geraet(w);
    verbindung_herstellen(d, w.protokoll.sender, w.e);
    EXPECT_EQ(w.protokoll.namen(),
              (Namen{"Daten", "dienst:verbinden", "Fehler:amneziawg.exe fehlt"}));

    Jobwelt w2;
    Daten d2 = angemeldet(w2);
    d2.geraet = bekanntes_geraet(w2);
    Einstellungen e = w2.e;
    e.dienst_port = 1; // nobody listens there
    verbindung_herstellen(d2, w2.protokoll.sender, e);
    EXPECT_EQ(w2.protokoll.namen(), (Namen{"Daten", "Fehler:Dienst nicht erreichbar"}));
}

#ifndef _WIN32
// Another user's program on the service's port never receives the connect request with the
// device's private key; the window is told the service cannot be reached. (The stranger is a
// child that becomes the user nobody; Windows has its own in tests/windows/dienst_unter_wine.sh.)
TEST(VpnVerbinden, FremderLauscherBekommtDenSchluesselNicht) {
    FremderLauscher fremd;
    if (!fremd.bereit()) GTEST_SKIP() << "braucht root, um als nobody zu lauschen";
    Jobwelt w;
    Daten d = angemeldet(w);
    d.geraet = bekanntes_geraet(w);
    Einstellungen e = w.e;
    e.dienst_port = fremd.port();
    verbindung_herstellen(d, w.protokoll.sender, e);
    // To the window this looks just like a port where nobody listens.
    EXPECT_EQ(w.protokoll.namen(), (Namen{"Daten", "Fehler:Dienst nicht erreichbar"}));
    EXPECT_EQ(fremd.naechste_verbindung(), 0L);
}
#endif

TEST(VpnVerbinden, VersagenderZufallRegistriertNichts) {
    Jobwelt w;
    // The last argument takes the place of the random source. Without a stored device the job
    // needs a new key, so the failure has to end it before anything is registered or sent to the
    // window as account data.
    verbindung_herstellen(
        angemeldet(w), w.protokoll.sender, w.e,
        [](std::span<std::uint8_t>) -> Ergebnis<void> { return fehler("Zufallsquelle versagt"); });
    EXPECT_EQ(w.protokoll.namen(), (Namen{"Fehler:Zufallsquelle versagt"}));
    EXPECT_FALSE(registriert(w));
}

} // namespace
