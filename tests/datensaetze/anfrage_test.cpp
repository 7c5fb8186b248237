// Reading and writing requests: both forms, "befehl" rules, the fields of each command.
#include "beispiele.hpp"
#include "datensaetze/anfrage.hpp"

#include <gtest/gtest.h>

namespace {

struct Fall {
    std::string text;
    std::optional<Anfrage> erwartet; // none: a failure
};

// Reads each text and compares the outcome with the expected request. The ASSERT leaves this
// function at the first case whose success or failure differs, so the cases after it don't run;
// the trace names the text at fault.
void pruefen(const std::vector<Fall>& faelle) {
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        auto a = anfrage_lesen(f.text);
        ASSERT_EQ(a.has_value(), f.erwartet.has_value());
        // Past the ASSERT both optionals are filled or both are empty, so this one check covers
        // both dereferences.
        if (a) {
            EXPECT_EQ(*a, *f.erwartet);
        }
    }
}

const Anfrage TRENNEN{Anfrage::Trennen{}};
const Anfrage STATUS{Anfrage::Status{}};

// The object form as compact JSON. The tests below change single keys in it with ersetzt and ohne.
const std::string CONFIG = json::kompakt(beispiel_config());
// The same 17 values in array form, where position replaces the key. They have to stay equal to
// beispiel_config, because both forms are expected to read as verbinden().
const std::string CONFIG_LISTE =
    R"(["yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=","10.66.12.7","fd00:66::c07",)"
    R"("xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=","fra.veltovpn.de:51820",1420,"10.66.0.1",)"
    R"(4,40,70,52,113,1263925477,2875113422,3312480917,1742316920,true])";

Anfrage verbinden(TunnelConfig c = beispiel_config()) {
    return Anfrage{Anfrage::Verbinden{c}};
}

} // namespace

TEST(AnfrageLesen, Objektform) {
    pruefen({
        {R"({"befehl":"trennen"})", TRENNEN},
        {R"({"x":{"befehl":"status"},"befehl":"trennen"})", TRENNEN},
        {R"({"befehl":"status","x":1,"x":[1,{}],"y":null})", STATUS},
        {R"({"befehl":"st\u0061tus"})", STATUS},
        {R"({"\u0062efehl":"status"})", STATUS},
        {R"({"befehl":"status","befehl":"status"})", std::nullopt},
        {R"({"befehl":"Status"})", std::nullopt},
        {R"({"befehl":"STATUS"})", std::nullopt},
        {R"({"befehl":"status "})", std::nullopt},
        {R"({"befehl":"neustarten"})", std::nullopt},
        {R"({"befehl":null})", std::nullopt},
        {R"({"befehl":["status"]})", std::nullopt},
        {R"({"befehl":{"status":null}})", std::nullopt},
        {R"({"Befehl":"status"})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"befehl":"messen","ziele":[]})", Anfrage{Anfrage::Messen{}}},
        {R"({"ziele":["a.de","10.0.0.1"],"befehl":"messen"})",
         Anfrage{Anfrage::Messen{{"a.de", "10.0.0.1"}}}},
        {R"({"befehl":"messen"})", std::nullopt},
        {R"({"befehl":"messen","ziele":null})", std::nullopt},
        {R"({"befehl":"messen","ziele":"a.de"})", std::nullopt},
        {R"({"befehl":"messen","ziele":[1]})", std::nullopt},
        {R"({"befehl":"messen","ziele":[null]})", std::nullopt},
        {R"({"befehl":"messen","ziele":[],"ziele":[]})", std::nullopt},
        {R"({"befehl":"aktualisieren","pfad":"C:\\T\\u.exe","manifest":"{}","sig":"c2ln"})",
         Anfrage{Anfrage::Aktualisieren{"{}", "c2ln", "C:\\T\\u.exe"}}},
        {R"({"befehl":"aktualisieren","manifest":"m","sig":"s"})", std::nullopt},
        {R"({"befehl":"aktualisieren","manifest":"m","sig":"s","pfad":null})", std::nullopt},
        {R"({"befehl":"verbinden","config":)" + CONFIG + "}", verbinden()},
        {R"({"befehl":"verbinden","config":)" + CONFIG_LISTE + "}", verbinden()},
        {R"({"config":)" + CONFIG + R"(,"befehl":"verbinden","neu":true})", verbinden()},
        {R"({"befehl":"verbinden"})", std::nullopt},
        {R"({"befehl":"verbinden","config":null})", std::nullopt},
        {R"({"befehl":"verbinden","config":)" + CONFIG + R"(,"config":)" + CONFIG + "}",
         std::nullopt},
        // Fields of another command are just unknown keys.
        {R"({"befehl":"trennen","config":)" + CONFIG + "}", TRENNEN},
    });
}

// In array form the command name comes first and its fields follow in a fixed order. The length
// must fit exactly: "messen" takes one value after the name, "aktualisieren" three, "status" none.
// A surplus value fails here, while a surplus key in object form is ignored.
TEST(AnfrageLesen, Arrayform) {
    pruefen({
        {R"(["status"])", STATUS},
        {R"(["trennen"])", TRENNEN},
        {R"(["status",1])", std::nullopt},
        {R"(["trennen",null])", std::nullopt},
        {R"([])", std::nullopt},
        {R"([null])", std::nullopt},
        {R"([["status"]])", std::nullopt},
        {R"(["Status"])", std::nullopt},
        {R"(["messen",[]])", Anfrage{Anfrage::Messen{}}},
        {R"(["messen",["a"]])", Anfrage{Anfrage::Messen{{"a"}}}},
        {R"(["messen"])", std::nullopt},
        {R"(["messen",[],[]])", std::nullopt},
        {R"(["aktualisieren","m","s","p"])", Anfrage{Anfrage::Aktualisieren{"m", "s", "p"}}},
        {R"(["aktualisieren","m","s"])", std::nullopt},
        {R"(["aktualisieren","m","s","p","q"])", std::nullopt},
        {R"(["verbinden",)" + CONFIG + "]", verbinden()},
        {R"(["verbinden",)" + CONFIG_LISTE + "]", verbinden()},
        {R"(["verbinden"])", std::nullopt},
        {R"(["verbinden",)" + CONFIG + ",1]", std::nullopt},
    });
}

// A request must be an object or an array; a bare "status" is refused although it is valid JSON.
// Ignored values still have to be valid JSON, so a lone surrogate under "x" fails the whole
// request, whereas 1e400 is merely a large number and passes.
TEST(AnfrageLesen, AndereWerteSindFehler) {
    pruefen({
        {R"("status")", std::nullopt},
        {"1", std::nullopt},
        {"true", std::nullopt},
        {"false", std::nullopt},
        {"null", std::nullopt},
        {R"({"befehl":"status"} x)", std::nullopt},
        {"{\"befehl\":\"status\"}\r\n", STATUS},
        {"{\"befehl\":\"status\",\"x\":\"\xFF\"}", std::nullopt}, // bad UTF-8 in an ignored value
        {R"({"befehl":"status","x":"\udc00"})", std::nullopt},
        {R"({"befehl":"status","x":1e400})", STATUS},
    });
}

// Walks the field table of TunnelConfig, so a newly added field is covered without naming it here.
// Each key is tried twice, once left out and once set to null, and both must fail: this record has
// no optional fields.
TEST(AnfrageLesen, TunnelConfigBrauchtAlleSiebzehnSchluessel) {
    // The null pointer just selects the json_felder overload by its type; no TunnelConfig is
    // needed to get the table.
    auto felder = json_felder(static_cast<const TunnelConfig*>(nullptr));
    std::apply(
        [&](const auto&... f) {
            // The pack expands to a list of all key names, which turns the tuple of differently
            // typed fields into a plain loop.
            for (const char* name : {f.name...}) {
                SCOPED_TRACE(name);
                EXPECT_FALSE(
                    anfrage_lesen(R"({"befehl":"verbinden","config":)" + ohne(CONFIG, name) + "}"));
                EXPECT_FALSE(anfrage_lesen(R"({"befehl":"verbinden","config":)" +
                                           ersetzt(CONFIG, name, "null") + "}"));
            }
        },
        felder);
    // Stops the build when the table grows or shrinks, since CONFIG_LISTE and the two array cases
    // below rest on the count of 17.
    static_assert(std::tuple_size_v<decltype(felder)> == 17);
    // 16 values in array form: the last one missing.
    std::string sechzehn = CONFIG_LISTE.substr(0, CONFIG_LISTE.rfind(',')) + "]";
    // The cut at the last comma drops the final true, and the bracket closes the list again.
    EXPECT_FALSE(anfrage_lesen(R"(["verbinden",)" + sechzehn + "]"));
    // The opposite case: the closing bracket is removed and a second true added, which makes 18
    // values. The final "]]" closes the list and the request around it.
    EXPECT_FALSE(anfrage_lesen(R"(["verbinden",)" +
                               CONFIG_LISTE.substr(0, CONFIG_LISTE.size() - 1) + ",true]]"));
}

// A number field takes plain digits only, without sign, fraction or exponent, even where the value
// would be whole, as in 1.0 or 1e3. Values beyond the field's range fail instead of wrapping.
TEST(AnfrageLesen, GanzzahlenNurAlsSchlichteVorzeichenloseZahlen) {
    struct ZahlFall {
        const char* schluessel;
        const char* wert;
        bool gueltig;
    };
    // The limits differ by field: mtu ends at 2^32 - 1, while jc and h4 go up to 2^64 - 1. For mtu
    // and jc the next higher value is tried too and must fail.
    std::vector<ZahlFall> faelle = {
        {"mtu", "4294967295", true},
        {"mtu", "4294967296", false},
        {"mtu", "0", true},
        {"jc", "18446744073709551615", true},
        {"jc", "18446744073709551616", false},
        {"h4", "18446744073709551615", true},
    };
    // Ten keys times eleven bad values add 110 cases to the six above.
    for (const char* schluessel :
         {"mtu", "jc", "jmin", "jmax", "s1", "s2", "h1", "h2", "h3", "h4"}) {
        for (const char* schlecht :
             {"-1", "-0", "1.0", "1e3", "1E3", "0.5", "\"1\"", "true", "null", "[1]", "{}"}) {
            faelle.push_back({schluessel, schlecht, false});
        }
    }
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.schluessel) + "=" + f.wert);
        auto a = anfrage_lesen(R"({"befehl":"verbinden","config":)" +
                               ersetzt(CONFIG, f.schluessel, f.wert) + "}");
        EXPECT_EQ(a.has_value(), f.gueltig);
    }
    // The loop checks just that a value is accepted; this reads the largest mtu back to show that
    // it arrives unchanged.
    auto a = anfrage_lesen(R"({"befehl":"verbinden","config":)" +
                           ersetzt(CONFIG, "mtu", "4294967295") + "}");
    ASSERT_TRUE(a);
    EXPECT_EQ(std::get<Anfrage::Verbinden>(a->befehl).config.mtu, 4294967295u);
}

// There is no conversion between JSON types: 1 and "true" are no booleans, and a number or false
// is no text.
TEST(AnfrageLesen, WahrheitswerteUndTexteNurAusIhrerJsonArt) {
    for (auto [schluessel, wert] : std::vector<std::pair<const char*, const char*>>{
             {"lan_erlauben", "1"},
             {"lan_erlauben", "\"true\""},
             {"lan_erlauben", "null"},
             {"dns", "1"},
             {"dns", "null"},
             {"adresse6", "false"},
         }) {
        SCOPED_TRACE(std::string(schluessel) + "=" + wert);
        EXPECT_FALSE(anfrage_lesen(R"({"befehl":"verbinden","config":)" +
                                   ersetzt(CONFIG, schluessel, wert) + "}"));
    }
    // The key adresse6 must be present, but its text may be empty and is handed on as it is.
    auto a = anfrage_lesen(R"({"befehl":"verbinden","config":)" +
                           ersetzt(CONFIG, "adresse6", "\"\"") + "}");
    ASSERT_TRUE(a);
    EXPECT_EQ(std::get<Anfrage::Verbinden>(a->befehl).config.adresse6, "");
}

// Compares the exact text, so key names, order and the lack of white space are all fixed. A
// "messen" without targets still writes "ziele":[], because the reader refuses the command when
// that key is missing.
TEST(AnfrageSchreiben, BefehlZuerstDannDieFelderInTabellenreihenfolge) {
    EXPECT_EQ(anfrage_schreiben(STATUS), R"({"befehl":"status"})");
    EXPECT_EQ(anfrage_schreiben(TRENNEN), R"({"befehl":"trennen"})");
    EXPECT_EQ(anfrage_schreiben(Anfrage{Anfrage::Messen{}}), R"({"befehl":"messen","ziele":[]})");
    EXPECT_EQ(anfrage_schreiben(Anfrage{Anfrage::Messen{{"a.de", "10.0.0.1"}}}),
              R"({"befehl":"messen","ziele":["a.de","10.0.0.1"]})");
    EXPECT_EQ(
        anfrage_schreiben(Anfrage{Anfrage::Aktualisieren{"{\"v\":1}", "c2ln", "C:\\u.exe"}}),
        R"({"befehl":"aktualisieren","manifest":"{\"v\":1}","sig":"c2ln","pfad":"C:\\u.exe"})");
    // The text is spelled out in full, so names and order are checked independently of
    // json::kompakt, which builds CONFIG.
    EXPECT_EQ(
        anfrage_schreiben(verbinden()),
        R"({"befehl":"verbinden","config":{"private_key":"yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=",)"
        R"("adresse4":"10.66.12.7","adresse6":"fd00:66::c07",)"
        R"("server_pubkey":"xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=",)"
        R"("endpoint":"fra.veltovpn.de:51820","mtu":1420,"dns":"10.66.0.1","jc":4,"jmin":40,)"
        R"("jmax":70,"s1":52,"s2":113,"h1":1263925477,"h2":2875113422,"h3":3312480917,)"
        R"("h4":1742316920,"lan_erlauben":true}})");
}
