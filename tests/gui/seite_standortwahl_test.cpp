// The location page: servers grouped by land, the choice, reconnecting.
#include "gui/icons.hpp"
#include "gui/seite_aufbau.hpp"
#include "gui/seite_standortwahl.hpp"

namespace {

struct Standortwahl : SeitenAufbau {
    App& oeffnen(std::vector<Server> server) {
        App& app = erstellen(std::move(server));
        app.seite = Seite::Standortwahl;
        bild();
        return app;
    }
    // Counts clickable rows with exactly this label; plain texts are kept in a separate list and
    // do not count.
    int zeilen(const std::string& text) {
        int n = 0;
        for (const Klickziel& z : a.kopflos.ziele().liste)
            n += z.text == text;
        return n;
    }
};

} // namespace

// Only neighbours are merged: DE, DE, AT gives two headings, whereas DE, AT, DE gives three, with
// DE twice. The order of the server list is kept.
TEST_F(Standortwahl, LaenderNurNachbarnZusammengefasst) {
    using V = std::vector<std::string>;
    EXPECT_EQ(laender({testserver("a", "DE"), testserver("b", "DE"), testserver("c", "AT")}),
              (V{"DE", "AT"}));
    EXPECT_EQ(laender({testserver("a", "DE"), testserver("c", "AT"), testserver("b", "DE")}),
              (V{"DE", "AT", "DE"}));
    EXPECT_EQ(laender({}), V{});
}

TEST_F(Standortwahl, JedeLandueberschriftZeigtAlleServerDesLandes) {
    oeffnen({testserver("a", "DE"), testserver("c", "AT"), testserver("b", "DE")});
    EXPECT_TRUE(zeigt("Standort wählen"));
    // DE gets two headings and each lists both of its servers, so a and b appear twice; AT has one
    // heading, so c appears once.
    EXPECT_EQ(zeilen("Server a"), 2);
    EXPECT_EQ(zeilen("Server b"), 2);
    EXPECT_EQ(zeilen("Server c"), 1);
    EXPECT_TRUE(zeigt("Weitere Standorte folgen."));
    // Without server_id the first server is the chosen one: one check mark per row of it.
    int haken = 0;
    for (const std::string& t : a.kopflos.ziele().texte)
        haken += t == ICON_HAKEN;
    // Server a is chosen by default and has two rows, hence two marks.
    EXPECT_EQ(haken, 2);
}

TEST_F(Standortwahl, OhneServerNurDerHinweis) {
    oeffnen({});
    EXPECT_TRUE(zeigt("Standort wählen"));
    EXPECT_TRUE(zeigt("Die Standorte werden beim ersten Verbinden geladen."));
    EXPECT_FALSE(zeigt("Weitere Standorte folgen."));
}

TEST_F(Standortwahl, WahlSpeichertKehrtZurueckUndVerbindetNeuWennNoetig) {
    struct Fall {
        std::optional<Zustand> zustand;
        const char* geklickt;
        bool neu_verbinden;
    };
    // Only a live or starting connection together with a different server leads to a reconnect; in
    // the other cases the choice is just stored.
    const Fall faelle[] = {
        {Zustand::Verbunden, "Server b", true},
        {Zustand::Verbinde, "Server b", true},
        {Zustand::Getrennt, "Server b", false},
        {Zustand::Gesperrt, "Server b", false},
        {std::nullopt, "Server b", false},
        // The server already chosen (no server_id: the first) is stored, but not reconnected.
        {Zustand::Verbunden, "Server a", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.geklickt + std::string(" ") + (f.zustand ? zustand_name(*f.zustand) : "-"));
        // Every case gets a new App, and erstellen clears gestartet, so the count of connect
        // starts begins at zero each time.
        App& app = oeffnen({testserver("a", "DE"), testserver("b", "AT")});
        status(f.zustand);
        // A location choice does not wait for another job.
        app.beschaeftigt = "Lade Geräte …";
        // Draws the new status and the busy text before the click looks up its row.
        bild();
        // Leaves only saves caused by the click; setup may have written some too.
        a.gespeichert.clear();
        ASSERT_TRUE(klicken(f.geklickt));
        // The std::string on the right makes this compare the text; two const char pointers would
        // compare addresses.
        std::string id = f.geklickt == std::string("Server a") ? "a" : "b";
        EXPECT_EQ(app.daten.server_id, id);
        ASSERT_FALSE(a.gespeichert.empty());
        EXPECT_EQ(a.gespeichert.back().server_id, id);
        EXPECT_EQ(app.seite, Seite::Start);
        ASSERT_TRUE(app.seitenwechsel);
        // -1 is the direction for going back to the start page.
        EXPECT_EQ(app.seitenwechsel->richtung, -1.0f);
        EXPECT_EQ(gestartet("verbinden_ausfuehren"), f.neu_verbinden ? 1 : 0);
        if (f.neu_verbinden) {
            // The connect job gets the new choice.
            EXPECT_EQ(a.verbinden_mit.back().server_id, id);
            EXPECT_EQ(app.beschaeftigt, "Verbinde …");
        }
    }
}

TEST_F(Standortwahl, GespeicherteWahlIstMarkiert) {
    // Must be set before oeffnen, since the App takes its data from a.gelesen when it is created.
    a.gelesen.server_id = "b";
    oeffnen({testserver("a", "DE"), testserver("b", "AT")});
    status(Zustand::Verbunden);
    bild();
    ASSERT_TRUE(klicken("Server b"));
    // b is already the stored choice, so even while connected the click starts nothing.
    EXPECT_EQ(gestartet("verbinden_ausfuehren"), 0);
    // The first click went back to the start page and began a page change; both are undone so that
    // the rows are drawn again for the next click.
    a.app->seite = Seite::Standortwahl;
    a.app->seitenwechsel.reset();
    bild();
    ASSERT_TRUE(klicken("Server a"));
    // The first server is now a real change, as the stored choice b outweighs the default.
    // gestartet was not cleared in between, so 1 is the total for both clicks.
    EXPECT_EQ(gestartet("verbinden_ausfuehren"), 1);
}
