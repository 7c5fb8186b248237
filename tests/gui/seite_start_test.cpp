// The start page: service box, state texts, details, location row, main button, auto-connect.
#include "gui/icons.hpp"
#include "gui/seite_aufbau.hpp"
#include "gui/seite_start.hpp"

using namespace std::chrono_literals;

namespace {

// Adds nothing to the shared fixture; it only gives the tests of this page their own suite name.
struct Startseite : SeitenAufbau {};

} // namespace

// Follows the page from no status to the first one. The set-up button must start its job once, and
// must stay blocked both by another job's busy text and by its own.
TEST_F(Startseite, OhneDienstNurDerDienstkasten) {
    // The second argument is the wish to connect at start, which the table test further down fills
    // from its befehlszeile column. With it set, the zero connects checked below show that the
    // wish waits for a status.
    App& app = erstellen({testserver("a", "DE")}, true);
    // A leftover error, so that the check after the successful click can see it being cleared.
    app.fehlertext = "alt";
    bild();
    EXPECT_TRUE(zeigt("VeltoVPN-Dienst läuft nicht"));
    EXPECT_TRUE(zeigt("Er wird einmalig eingerichtet."));
    EXPECT_FALSE(zeigt("UNGESCHÜTZT"));
    EXPECT_FALSE(ziel("Verbinden"));
    // Without a status nothing is decided yet.
    EXPECT_FALSE(app.start_geprueft);
    EXPECT_EQ(gestartet("verbinden_ausfuehren"), 0);

    ASSERT_TRUE(ziel("Dienst einrichten"));
    EXPECT_TRUE(ziel("Dienst einrichten")->aktiv);
    // Any busy text disables it.
    app.beschaeftigt = "Trenne …";
    bild();
    EXPECT_FALSE(ziel("Dienst einrichten")->aktiv);
    // klicken returns true for a disabled target as well: it reports that the target was there,
    // not that it acted. Only the counter in the next line shows that nothing was started.
    ASSERT_TRUE(klicken("Dienst einrichten"));
    EXPECT_EQ(dienst_einrichtungen, 0);
    app.beschaeftigt.reset();
    bild();
    ASSERT_TRUE(klicken("Dienst einrichten"));
    EXPECT_EQ(app.beschaeftigt, "Richte Dienst ein …");
    EXPECT_FALSE(app.fehlertext);
    EXPECT_EQ(dienst_einrichtungen, 1);
    bild();
    EXPECT_FALSE(ziel("Dienst einrichten")->aktiv);
    // The second click falls into the busy time that the first one began, so the counter has to
    // stay at one.
    ASSERT_TRUE(klicken("Dienst einrichten"));
    EXPECT_EQ(dienst_einrichtungen, 1);

    // As soon as the poll has a status, the full page follows.
    status(Zustand::Getrennt);
    bild();
    EXPECT_TRUE(zeigt("UNGESCHÜTZT"));
    EXPECT_FALSE(zeigt("VeltoVPN-Dienst läuft nicht"));
}

// One row for each combination of state and server list. The button's label, the job it starts and
// the busy text have to change together, since the page offers a single button for connecting,
// aborting and disconnecting.
TEST_F(Startseite, TexteUndHauptknopfJeZustand) {
    struct Fall {
        Zustand zustand;
        // False creates the app with an empty server list.
        bool mit_server;
        const char* titel;
        const char* unter;
        const char* knopf;
        // Name under which the click's job appears in a.gestartet.
        const char* job;
        const char* arbeit;
    };
    // Connected without a server has no name to put into the sub-line, so it shows the same
    // sentence as the disconnected state. Connecting and locked both offer "Abbrechen", which
    // starts the same job as "Trennen".
    const Fall faelle[] = {
        {Zustand::Getrennt, true, "UNGESCHÜTZT", "Deine echte IP-Adresse ist sichtbar", "Verbinden",
         "verbinden_ausfuehren", "Verbinde …"},
        {Zustand::Verbinde, true, "VERBINDE …",
         "Tunnel wird aufgebaut – dein Verkehr ist bereits gesperrt", "Abbrechen",
         "trennen_anfordern", "Trenne …"},
        {Zustand::Verbunden, true, "GESCHÜTZT", "Deine Verbindung läuft über Server b, AT",
         "Trennen", "trennen_anfordern", "Trenne …"},
        {Zustand::Verbunden, false, "GESCHÜTZT", "Deine echte IP-Adresse ist sichtbar", "Trennen",
         "trennen_anfordern", "Trenne …"},
        {Zustand::Gesperrt, true, "GESPERRT",
         "Tunnel unterbrochen. Internet gesperrt, bis er wieder steht.", "Abbrechen",
         "trennen_anfordern", "Trenne …"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel);
        // Set before the app is created. Choosing the second server matters: "Server b, AT" cannot
        // come from the fallback to the first entry.
        a.gelesen.server_id = "b";
        App& app =
            erstellen(f.mit_server ? std::vector{testserver("a", "DE"), testserver("b", "AT")}
                                   : std::vector<Server>{});
        status(f.zustand);
        app.fehlertext = "alt";
        bild();
        EXPECT_TRUE(zeigt(f.titel));
        EXPECT_TRUE(zeigt(f.unter));
        ASSERT_TRUE(ziel(f.knopf));
        EXPECT_TRUE(ziel(f.knopf)->aktiv);
        // Leaves only the click's own job in the record, so that the comparison with a one-element
        // list is exact.
        a.gestartet.clear();
        ASSERT_TRUE(klicken(f.knopf));
        EXPECT_EQ(a.gestartet, std::vector<std::string>{f.job});
        EXPECT_EQ(app.beschaeftigt, f.arbeit);
        EXPECT_FALSE(app.fehlertext);
        EXPECT_EQ(app.seite, Seite::Start); // the main button changes no page
    }
}

// A busy text from an unrelated job blocks the main button and must survive the click on it, while
// the location row still leads to its page.
TEST_F(Startseite, BeschaeftigtSperrtDenHauptknopfAberNichtDieStandortzeile) {
    App& app = erstellen({testserver("a", "DE")});
    status(Zustand::Getrennt);
    app.beschaeftigt = "Lade Geräte …";
    bild();
    ASSERT_TRUE(ziel("Verbinden"));
    EXPECT_FALSE(ziel("Verbinden")->aktiv);
    a.gestartet.clear();
    ASSERT_TRUE(klicken("Verbinden"));
    EXPECT_TRUE(a.gestartet.empty());
    EXPECT_EQ(app.beschaeftigt, "Lade Geräte …");

    ASSERT_TRUE(ziel("Standort"));
    EXPECT_TRUE(ziel("Standort")->aktiv);
    ASSERT_TRUE(klicken("Standort"));
    EXPECT_EQ(app.seite, Seite::Standortwahl);
}

// The click drops the time of the last measurement, and the next frame then measures again
// although only ten seconds have passed.
TEST_F(Startseite, StandortzeileOeffnetDieWahlMitFrischerMessung) {
    App& app = erstellen({testserver("a", "DE")});
    status(Zustand::Getrennt);
    // The first frame measured; ten seconds later nothing is due.
    ASSERT_TRUE(app.letzte_messung);
    // Moves the fixture's clock by hand; nothing waits for real time.
    a.jetzt += 10s;
    bild();
    EXPECT_EQ(gestartet("latenzen_messen"), 0);
    ASSERT_TRUE(klicken("Standort"));
    EXPECT_FALSE(app.letzte_messung);
    EXPECT_EQ(app.seite, Seite::Standortwahl);
    ASSERT_TRUE(app.seitenwechsel);
    // Plus one is the direction for going forward; the update page's "Später" goes back with minus
    // one.
    EXPECT_EQ(app.seitenwechsel->richtung, 1.0f);
    bild();
    EXPECT_EQ(gestartet("latenzen_messen"), 1);
}

TEST_F(Startseite, StandortzeileZeigtDenGewaehltenServer) {
    // A server id that is no longer listed falls back to the first server.
    a.gelesen.server_id = "weg";
    App& app = erstellen({testserver("a", "DE", "normal"), testserver("b", "AT")});
    status(Zustand::Getrennt);
    bild();
    EXPECT_TRUE(zeigt("DE  Server a"));
    EXPECT_TRUE(zeigt(ICON_PFEIL_RECHTS));

    // The list can also become empty while the page is open. The row then names no server, yet
    // connecting stays possible.
    app.daten.server.clear();
    bild();
    EXPECT_TRUE(zeigt("Automatisch"));
    EXPECT_FALSE(zeigt("Server a"));
    EXPECT_TRUE(ziel("Verbinden")->aktiv);
}

// Reuses one Status and changes it step by step, so each check depends on the fields set before
// it.
TEST_F(Startseite, VerbindungsdatenNurWennVerbunden) {
    erstellen({testserver("a", "DE")});
    Status s;
    s.zustand = Zustand::Verbunden;
    // One byte past the last kB value, so the row reads "1.0 MB" and not "1000 kB".
    s.empfangen = 1'000'001;
    s.gesendet = 0;
    // Carries a port on purpose: the page must show the address alone, which the check for the
    // address with a trailing colon proves.
    s.endpoint = "198.51.100.4:51820";
    s.fehler = "alter Fehler";
    status(s);
    bild();
    EXPECT_TRUE(zeigt("Sichtbare IP"));
    EXPECT_TRUE(zeigt("198.51.100.4"));
    EXPECT_FALSE(zeigt("198.51.100.4:"));
    EXPECT_TRUE(zeigt(std::string(ICON_PFEIL_RUNTER) + " 1.0 MB   " + ICON_PFEIL_HOCH + " 0 kB"));
    EXPECT_TRUE(zeigt(std::string(ICON_HAKEN) + " Sperre aktiv, DNS im Tunnel"));
    // A service error shows only while disconnected.
    EXPECT_FALSE(zeigt("alter Fehler"));

    // Without an endpoint the row keeps its label.
    s.endpoint.reset();
    status(s);
    bild();
    EXPECT_TRUE(zeigt("Sichtbare IP"));

    s.zustand = Zustand::Getrennt;
    status(s);
    bild();
    EXPECT_FALSE(zeigt("Sichtbare IP"));
    EXPECT_TRUE(zeigt("alter Fehler"));
    // Locked is neither connected nor disconnected, and the service error stays hidden here too.
    s.zustand = Zustand::Gesperrt;
    status(s);
    bild();
    EXPECT_FALSE(zeigt("alter Fehler"));
}

// The decision to connect at start falls once, in the first start-page frame that has a status.
// Either wish is enough, both together still start one job, and a state other than disconnected
// starts none.
TEST_F(Startseite, AutomatischVerbindenEinmalBeimStart) {
    struct Fall {
        // Wish handed to erstellen as its second argument.
        bool befehlszeile;
        // Wish from the saved settings, so it has to be in a.gelesen before the app is created.
        bool gespeichert;
        Zustand zustand;
        // Whether another job's busy text stands when the first status arrives.
        bool beschaeftigt;
        int verbindungen;
    };
    const Fall faelle[] = {
        {false, false, Zustand::Getrennt, false, 0},
        {true, false, Zustand::Getrennt, false, 1},
        {false, true, Zustand::Getrennt, false, 1},
        {true, true, Zustand::Getrennt, false, 1},
        // A busy text does not hold it back.
        {false, true, Zustand::Getrennt, true, 1},
        // The service kept a tunnel, or is on its way: nothing is started.
        {true, true, Zustand::Verbunden, false, 0},
        {true, true, Zustand::Verbinde, false, 0},
        {true, true, Zustand::Gesperrt, false, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message()
                     << f.befehlszeile << f.gespeichert << int(f.zustand) << f.beschaeftigt);
        a.gelesen.beim_start_verbinden = f.gespeichert;
        App& app = erstellen({testserver("a", "DE")}, f.befehlszeile);
        if (f.beschaeftigt) app.beschaeftigt = "Lade Geräte …";
        status(f.zustand);
        bild();
        // Holds in every row, including those without a wish: deciding against a connect also uses
        // up the decision.
        EXPECT_TRUE(app.start_geprueft);
        EXPECT_EQ(gestartet("verbinden_ausfuehren"), f.verbindungen);
        // In the row with a busy text, the connect replaces "Lade Geräte …" by its own text.
        if (f.verbindungen) {
            EXPECT_EQ(app.beschaeftigt, "Verbinde …");
        }
        // Decided once: a later disconnected frame asks no more.
        app.beschaeftigt.reset();
        // For the rows that began with a tunnel this is the real test: the tunnel is now gone and
        // both wishes are set, but no connect may follow.
        status(Zustand::Getrennt);
        bild();
        bild();
        EXPECT_EQ(gestartet("verbinden_ausfuehren"), f.verbindungen);
    }
}

// A status alone is not enough. While another page is open the decision stays pending, and it is
// made in the first frame back on the start page.
TEST_F(Startseite, AutomatischVerbindenWartetAufDieStartseite) {
    a.gelesen.beim_start_verbinden = true;
    App& app = erstellen({testserver("a", "DE")});
    status(Zustand::Getrennt);
    app.seite = Seite::Einstellungen;
    bild();
    EXPECT_FALSE(app.start_geprueft);
    app.seite = Seite::Start;
    bild();
    EXPECT_TRUE(app.start_geprueft);
    EXPECT_EQ(gestartet("verbinden_ausfuehren"), 1);
}

// Units are decimal and the limits belong to the smaller unit: 1'000'000 is still "1000 kB", one
// byte more is "1.0 MB". Values are rounded, so 999 bytes read "1 kB"; MB has one decimal, GB two.
TEST(Datenmenge, Formen) {
    const std::pair<std::uint64_t, const char*> faelle[] = {
        {0, "0 kB"},
        {999, "1 kB"},
        {1'000'000, "1000 kB"},
        {1'000'001, "1.0 MB"},
        {1'000'000'000, "1000.0 MB"},
        {1'000'000'001, "1.00 GB"},
        {2'500'000'000, "2.50 GB"},
    };
    for (auto [n, text] : faelle)
        EXPECT_EQ(datenmenge_formatieren(n), text) << n;
}
