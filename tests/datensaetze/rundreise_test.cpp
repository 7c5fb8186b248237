// Every record written and read back is the same record, also with awkward texts and limits.
#include "beispiele.hpp"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Texts the writer must carry unchanged: controls, quotes, non-ASCII, NUL, U+007F.
const std::string SCHWIERIG = "\"\\/\b\f\n\r\t\x01\x1f\x7f\0 äß–…😀"s;

// Sends r three ways, through compact text, indented text and a parsed value, and compares each
// result with r. The asserts return only from this helper, so a calling test goes on with its next
// record after a failure.
template <class T>
void rundreise(const T& r) {
    auto kompakt = json::aus_text<T>(json::kompakt(r));
    // Must hold before the dereference below; the text is printed because the record itself may
    // not be printable.
    ASSERT_TRUE(kompakt) << json::kompakt(r);
    EXPECT_EQ(*kompakt, r);
    auto eingerueckt = json::aus_text<T>(json::eingerueckt(r));
    ASSERT_TRUE(eingerueckt) << json::eingerueckt(r);
    EXPECT_EQ(*eingerueckt, r);
    // Covers the second reader: json::aus_wert works on a finished value, while json::aus_text
    // starts from the text.
    auto w = json::parsen(json::kompakt(r));
    ASSERT_TRUE(w);
    EXPECT_EQ(json::aus_wert<T>(*w), r);
}

} // namespace

TEST(Rundreise, Anfrage) {
    TunnelConfig grenzen = beispiel_config();
    // The largest 32-bit number here and the largest 64-bit number in h4 would show any narrowing
    // on the way.
    grenzen.mtu = 4294967295u;
    grenzen.h4 = 18446744073709551615ull;
    grenzen.jc = 0;
    grenzen.dns = SCHWIERIG;
    grenzen.lan_erlauben = false;
    // Verbinden runs with a normal, an extreme and a default-built config, Messen with no targets
    // and with three, one of them empty.
    for (const Anfrage& a :
         {Anfrage{Anfrage::Verbinden{beispiel_config()}}, Anfrage{Anfrage::Verbinden{grenzen}},
          Anfrage{Anfrage::Verbinden{}}, Anfrage{Anfrage::Trennen{}}, Anfrage{Anfrage::Status{}},
          Anfrage{Anfrage::Aktualisieren{"{\"a\":1}", SCHWIERIG, ""}}, Anfrage{Anfrage::Messen{}},
          Anfrage{Anfrage::Messen{{"a.de", SCHWIERIG, ""}}}}) {
        std::string text = anfrage_schreiben(a);
        SCOPED_TRACE(text);
        EXPECT_EQ(anfrage_lesen(text), a);
        // SCHWIERIG contains a line break, so this holds only if the writer escapes it; the
        // request stays on one line.
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
}

TEST(Rundreise, Status) {
    Status schwierig = beispiel_status();
    schwierig.fehler = SCHWIERIG;
    // Set but empty is not the same as missing: it must come back as "" and not as null. The same
    // goes for the 0 in handshake_vor_s.
    schwierig.endpoint = "";
    schwierig.version = SCHWIERIG;
    schwierig.handshake_vor_s = 0;
    // 32 entries, as many as one Messen reply holds, with the 32-bit limit in the first number.
    schwierig.messung.assign(32, Messung{4294967295u, 0});
    for (const Status& s : {Status{}, beispiel_status(), schwierig}) {
        std::string text = status_schreiben(s);
        SCOPED_TRACE(text);
        EXPECT_EQ(status_lesen(text), s);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        rundreise(s);
    }
}

TEST(Rundreise, ServerUndGeraete) {
    Server s = beispiel_server();
    s.name = SCHWIERIG;
    s.typ = "";
    // The first and last number carry the 64-bit limit, and the seven between them all differ, so
    // a mix-up among those in only the writer or only the reader would show.
    s.tarnung = Tarnung{18446744073709551615ull, 0, 1, 2, 3, 4, 5, 6, 18446744073709551615ull};
    rundreise(beispiel_tarnung());
    rundreise(s.tarnung);
    rundreise(beispiel_server());
    rundreise(s);
    rundreise(std::vector<Server>{beispiel_server(), s});
    rundreise(beispiel_geraet());
    rundreise(GeraetInfo{"id", SCHWIERIG, "pub", "10.0.0.2", ""});
    rundreise(beispiel_config());
    // server_lesen takes a list, so even a single server is wrapped in a vector before writing.
    EXPECT_EQ(server_lesen(json::kompakt(std::vector<Server>{s})), std::vector<Server>{s});
    EXPECT_EQ(geraet_lesen(json::eingerueckt(beispiel_geraet())),
              std::optional<Geraet>(beispiel_geraet()));
    EXPECT_EQ(tarnung_lesen(json::kompakt(s.tarnung)), s.tarnung);
}

TEST(Rundreise, Daten) {
    Daten d;
    rundreise(d);
    d.refresh_token = SCHWIERIG;
    // An empty name must stay a set value; null would read back as no name.
    d.name = "";
    d.geraet = beispiel_geraet();
    d.server = {beispiel_server(), beispiel_server("x")};
    d.server_id = "x";
    d.lan_erlauben = false;
    d.beim_start_verbinden = true;
    rundreise(d);
}
