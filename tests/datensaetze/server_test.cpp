// Server and device records from JSON text (konto.json) and from a parsed reply.
#include "beispiele.hpp"
#include "datensaetze/server.hpp"

#include <gtest/gtest.h>

namespace {

// The compact form ends directly in the closing brace, so the tests below can cut the last
// character and append further keys.
const std::string SERVER = json::kompakt(beispiel_server());
const std::string TARNUNG = json::kompakt(beispiel_tarnung());
const std::string GERAET = json::kompakt(beispiel_geraet());
const std::string INFO =
    R"({"id":"g-17","name":"Laptop","pubkey":"cHVi","ip":"10.66.12.7","ip6":""})";

// Reads one server both ways: from text, and from the parsed value as the reply reader does.
struct Beide {
    // An empty field means that this way of reading refused the input.
    std::optional<Server> text, wert;
};
// server_lesen reads only lists, so the object gets brackets for the text way; the value way takes
// it as it is. For wert, a text that does not parse and a value that is no server look the same:
// both leave it empty.
Beide server_beide(const std::string& objekt) {
    Beide b;
    auto liste = server_lesen("[" + objekt + "]");
    if (liste) {
        EXPECT_EQ(liste->size(), 1u);
        b.text = liste->at(0);
    }
    if (auto w = json::parsen(objekt)) b.wert = server_aus_wert(*w);
    return b;
}

Server mit_typ(std::string typ) {
    Server s = beispiel_server();
    s.typ = std::move(typ);
    return s;
}

} // namespace

// Both ways of reading must agree on each case here. Repeated known keys, where they differ, have
// their own test below.
TEST(ServerLesen, BeideEingabeartenGleich) {
    struct Fall {
        std::string text;
        std::optional<Server> erwartet;
    };
    // A missing typ reads as "", but null is refused. Numbers must be written as plain unsigned
    // integers in range: 1420.0 and 14.2e2 both amount to 1420 and are refused all the same, as
    // are -0 and 4294967296 for the 32-bit mtu. Key order is free, and an unknown key is skipped
    // even when it appears twice, like "neu". The third argument of ersetzt is raw JSON, so texts
    // bring their own quotes.
    std::vector<Fall> faelle = {
        {SERVER, beispiel_server()},
        {ohne(SERVER, "typ"), mit_typ("")},
        {ersetzt(SERVER, "typ", R"("HIGHSPEED")"), mit_typ("HIGHSPEED")},
        {ersetzt(SERVER, "typ", "null"), std::nullopt},
        {ersetzt(SERVER, "typ", "1"), std::nullopt},
        {ersetzt(SERVER, "mtu", "1420"), beispiel_server()},
        {ersetzt(SERVER, "mtu", "1420.0"), std::nullopt},
        {ersetzt(SERVER, "mtu", R"("1420")"), std::nullopt},
        {ersetzt(SERVER, "mtu", "-1"), std::nullopt},
        {ersetzt(SERVER, "mtu", "4294967296"), std::nullopt},
        {ersetzt(SERVER, "mtu", "14.2e2"), std::nullopt},
        {ohne(SERVER, "tarnung"), std::nullopt},
        {ersetzt(SERVER, "jc", "18446744073709551616"), std::nullopt},
        {ersetzt(SERVER, "h4", "-0"), std::nullopt},
        {ohne(SERVER, "h2"), std::nullopt},
        {SERVER.substr(0, SERVER.size() - 1) + R"(,"neu":{"a":[1,2]},"neu":"b"})",
         beispiel_server()},
        {R"({"typ":"highspeed","tarnung":)" + TARNUNG +
             R"(,"dns":"10.66.0.1","mtu":1420,"pubkey":"xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=",)"
             R"("endpoint":"fra.veltovpn.de:51820","land":"Deutschland","name":"Frankfurt","id":"de-fra"})",
         beispiel_server()},
        // Array form: the first eight, `typ` may be left off.
        {R"(["de-fra","Frankfurt","Deutschland","fra.veltovpn.de:51820",)"
         R"("xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=",1420,"10.66.0.1",[4,40,70,52,113,1001,1002,1003,1004]])",
         mit_typ("")},
        {R"(["de-fra","Frankfurt","Deutschland","fra.veltovpn.de:51820",)"
         R"("xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=",1420,"10.66.0.1",)" +
             TARNUNG + R"(,"highspeed"])",
         beispiel_server()},
        {R"(["de-fra","Frankfurt","Deutschland","fra.veltovpn.de:51820",)"
         R"("xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=",1420,"10.66.0.1"])",
         std::nullopt},
        {R"(["de-fra","Frankfurt","Deutschland","fra.veltovpn.de:51820",)"
         R"("xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=",1420,"10.66.0.1",)" +
             TARNUNG + R"(,"highspeed",1])",
         std::nullopt},
        {"null", std::nullopt},
        {R"("de-fra")", std::nullopt},
    };
    // These seven keys are required, and null does not count as a value. With tarnung from the
    // table above, typ is the one key that may be missing.
    for (const char* name : {"id", "name", "land", "endpoint", "pubkey", "mtu", "dns"}) {
        faelle.push_back({ohne(SERVER, name), std::nullopt});
        faelle.push_back({ersetzt(SERVER, name, "null"), std::nullopt});
    }
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        Beide b = server_beide(f.text);
        EXPECT_EQ(b.text, f.erwartet);
        EXPECT_EQ(b.wert, f.erwartet);
    }
}

// An empty array is a valid empty list and differs from a refusal, which gives no list at all.
TEST(ServerLesen, ListeMussEinArraySein) {
    EXPECT_EQ(server_lesen("[]"), std::vector<Server>{});
    EXPECT_EQ(server_lesen("[" + SERVER + "," + ersetzt(SERVER, "id", R"("at-vie")") + "]"),
              (std::vector<Server>{beispiel_server(), beispiel_server("at-vie")}));
    // A single server without brackets is not taken as a list of one.
    EXPECT_FALSE(server_lesen(SERVER));
    EXPECT_FALSE(server_lesen("null"));
    EXPECT_FALSE(server_lesen("{}"));
    EXPECT_FALSE(server_lesen("[null]"));
    // One bad entry rejects the whole list.
    EXPECT_FALSE(server_lesen("[" + SERVER + "," + ohne(SERVER, "tarnung") + "]"));
}

// The text reader sees both keys and refuses the second. json::parsen keeps the last value for a
// name, so server_aus_wert finds just one key and cannot tell that there were two.
TEST(ServerLesen, WiederholterSchluesselImTextFehlerImGeparstenWertDerLetzte) {
    // Cuts the closing brace and adds a second name: "Frankfurt" comes first, "Wien" last, so the
    // value way gives "Wien".
    std::string doppelt = SERVER.substr(0, SERVER.size() - 1) + R"(,"name":"Wien"})";
    Server wien = beispiel_server();
    wien.name = "Wien";
    Beide b = server_beide(doppelt);
    EXPECT_FALSE(b.text);
    EXPECT_EQ(b.wert, wien);

    // Also when the first of the two would not read, and one level down in `tarnung`.
    Beide erst_falsch = server_beide(R"({"mtu":"x",)" + SERVER.substr(1));
    // The text in the first mtu is already replaced by 1420 when the record is read from the
    // value, so its wrong type does not matter there. The text way refuses the object.
    EXPECT_FALSE(erst_falsch.text);
    EXPECT_EQ(erst_falsch.wert, beispiel_server());
    // The inserted text turns jc into "jc":1,"jc":4. The last number is the sample value, so the
    // value way gives the unchanged sample server.
    Beide tief = server_beide(ersetzt(SERVER, "jc", R"(1,"jc":4)"));
    EXPECT_FALSE(tief.text);
    EXPECT_EQ(tief.wert, beispiel_server());
}

// All nine numbers are required, by name or as an array of exactly nine; eight or ten are refused.
TEST(TarnungLesen, NeunPflichtzahlen) {
    EXPECT_EQ(tarnung_lesen(TARNUNG), beispiel_tarnung());
    EXPECT_EQ(tarnung_lesen("[4,40,70,52,113,1001,1002,1003,1004]"), beispiel_tarnung());
    EXPECT_FALSE(tarnung_lesen("[4,40,70,52,113,1001,1002,1003]"));
    EXPECT_FALSE(tarnung_lesen("[4,40,70,52,113,1001,1002,1003,1004,0]"));
    // The 64-bit limit stands at both ends of the array, in jc and h4.
    Tarnung gross{18446744073709551615ull, 0, 0, 0, 0, 0, 0, 0, 18446744073709551615ull};
    EXPECT_EQ(tarnung_lesen("[18446744073709551615,0,0,0,0,0,0,0,18446744073709551615]"), gross);
    for (const char* name : {"jc", "jmin", "jmax", "s1", "s2", "h1", "h2", "h3", "h4"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(tarnung_lesen(ohne(TARNUNG, name)));
        EXPECT_FALSE(tarnung_lesen(ersetzt(TARNUNG, name, "null")));
        EXPECT_FALSE(tarnung_lesen(ersetzt(TARNUNG, name, "1.0")));
        // -1 is valid JSON, so the parse has to succeed and the refusal must come from
        // tarnung_aus_wert, not from the parser.
        auto w = json::parsen(ersetzt(TARNUNG, name, "-1"));
        ASSERT_TRUE(w);
        EXPECT_FALSE(tarnung_aus_wert(*w));
    }
    // jc appears as 1 and then as 4; only with the last one does the result equal the sample.
    auto w = json::parsen(R"({"jc":1,"jc":4,"jmin":40,"jmax":70,"s1":52,"s2":113,"h1":1001,)"
                          R"("h2":1002,"h3":1003,"h4":1004})");
    ASSERT_TRUE(w);
    EXPECT_EQ(tarnung_aus_wert(*w), beispiel_tarnung());
    // The object is complete, but the comma left behind it makes the whole text invalid.
    EXPECT_FALSE(tarnung_lesen(TARNUNG + ","));
}

// The result is an optional inside an optional. The outer one tells whether the text could be
// read, the inner one whether it holds a device; "null" therefore reads successfully and gives
// none.
TEST(GeraetLesen, SechsPflichttexteNullGibtKeins) {
    EXPECT_EQ(geraet_lesen(GERAET), std::optional<Geraet>(beispiel_geraet()));
    auto keins = geraet_lesen("null");
    // Checks the outer optional first, because the next line dereferences it to look at the inner
    // one.
    ASSERT_TRUE(keins);
    EXPECT_FALSE(*keins);
    EXPECT_EQ(geraet_lesen(
                  R"(["g-17","Laptop Büro","yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=",)"
                  R"("HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=","10.66.12.7","fd00:66::c07"])"),
              std::optional<Geraet>(beispiel_geraet()));
    // Five of the six texts are not enough: ip6 comes last but cannot be left off, unlike typ in
    // the array form of a server.
    EXPECT_FALSE(
        geraet_lesen(R"(["g-17","Laptop Büro","yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=",)"
                     R"("HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=","10.66.12.7"])"));
    // An empty ip6 counts as present and stays "", while null or a missing key is refused.
    Geraet ohne_ip6 = beispiel_geraet();
    ohne_ip6.ip6 = "";
    EXPECT_EQ(geraet_lesen(ersetzt(GERAET, "ip6", R"("")")), std::optional<Geraet>(ohne_ip6));
    EXPECT_FALSE(geraet_lesen(ersetzt(GERAET, "ip6", "null")));
    for (const char* name : {"id", "name", "private_key", "pubkey", "ip", "ip6"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(geraet_lesen(ohne(GERAET, name)));
        EXPECT_FALSE(geraet_lesen(ersetzt(GERAET, name, "1")));
    }
    // geraet_lesen works on text, so a second name is an error here, as with a server read from
    // text.
    EXPECT_FALSE(geraet_lesen(GERAET.substr(0, GERAET.size() - 1) + R"(,"name":"x"})"));
    EXPECT_FALSE(geraet_lesen(""));
    EXPECT_FALSE(geraet_lesen("{}"));
}

TEST(GeraetInfoLesen, AusGeparstemWertDerLetzteVonZweiNamen) {
    // Gives nothing both when the text does not parse and when the value is no GeraetInfo.
    auto lesen = [](const std::string& text) -> std::optional<GeraetInfo> {
        auto w = json::parsen(text);
        if (!w) return std::nullopt;
        return geraet_info_lesen(*w);
    };
    GeraetInfo info{"g-17", "Laptop", "cHVi", "10.66.12.7", ""};
    EXPECT_EQ(lesen(INFO), info);
    EXPECT_EQ(lesen(R"(["g-17","Laptop","cHVi","10.66.12.7",""])"), info);
    EXPECT_FALSE(lesen(R"(["g-17","Laptop","cHVi","10.66.12.7"])"));
    EXPECT_FALSE(lesen(R"(["g-17","Laptop","cHVi","10.66.12.7","",""])"));
    GeraetInfo zweiter = info;
    zweiter.name = "Zweiter";
    // Cutting both braces from INFO puts its own "Laptop" between the two added names, so the
    // object holds three. The last, "Zweiter", is the one that counts.
    EXPECT_EQ(
        lesen(R"({"name":"Erster",)" + INFO.substr(1, INFO.size() - 2) + R"(,"name":"Zweiter"})"),
        zweiter);
    // private_key is not part of this record and is skipped like any unknown key, so the result
    // equals the one without it.
    EXPECT_EQ(lesen(INFO.substr(0, INFO.size() - 1) + R"(,"private_key":"geheim","extra":[{}]})"),
              info);
    // The five texts are required. INFO itself has an empty ip6, so empty is accepted while
    // missing and null are not.
    for (const char* name : {"id", "name", "pubkey", "ip", "ip6"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(lesen(ohne(INFO, name)));
        EXPECT_FALSE(lesen(ersetzt(INFO, name, "null")));
    }
    // The parse itself stays strict over the whole reply, ignored values included.
    EXPECT_FALSE(lesen(INFO.substr(0, INFO.size() - 1) + R"(,"x":"\ud800"})"));
    EXPECT_FALSE(lesen(INFO + ","));
}
