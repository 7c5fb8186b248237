// Reading and writing the reply: required keys, optionals, "messung", the named state.
#include "beispiele.hpp"
#include "datensaetze/status.hpp"

#include <gtest/gtest.h>

namespace {

// The text for a Status with only the version set. It is the exact output expected from the writer
// and also the base from which the reading cases remove or replace single keys.
const std::string LEER =
    R"({"zustand":"getrennt","fehler":null,"handshake_vor_s":null,"empfangen":0,)"
    R"("gesendet":0,"endpoint":null,"version":"0.2.5","messung":[]})";

// Leaves all but the version at its default; compared with LEER, this also pins those defaults:
// Getrennt, zero counters, no optional values and an empty list.
Status leer() {
    Status s;
    s.version = "0.2.5";
    return s;
}

Status mit(Zustand z) {
    Status s = leer();
    s.zustand = z;
    return s;
}

struct Fall {
    std::string text;
    // Empty means that the text must be refused.
    std::optional<Status> erwartet;
};

// Runs each text through status_lesen. A mismatch in acceptance ends this call and skips the
// remaining cases, but the calling test continues after it.
void pruefen(const std::vector<Fall>& faelle) {
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        auto s = status_lesen(f.text);
        ASSERT_EQ(s.has_value(), f.erwartet.has_value());
        // Both sides hold a value here or neither does, because the assert above has compared
        // that; so one check covers both dereferences.
        if (s) {
            EXPECT_EQ(*s, *f.erwartet);
        }
    }
}

Status mit_messung(std::vector<std::optional<Messung>> m) {
    Status s = leer();
    s.messung = std::move(m);
    return s;
}

} // namespace

// Empty optionals are written as null and not left out, and an empty measurement list as [].
TEST(StatusSchreiben, UnverbundenerDienstAntwortetMitGenauDiesemText) {
    EXPECT_EQ(status_schreiben(leer()), LEER);
}

TEST(StatusSchreiben, AlleFelderGesetzt) {
    // empfangen carries the 64-bit limit and must keep all its digits. The dash and the dots in
    // fehler go out as UTF-8 without escapes, and a measurement without a result is null beside
    // the number pairs.
    EXPECT_EQ(status_schreiben(beispiel_status()),
              R"({"zustand":"verbunden","fehler":"Verbindung unterbrochen – neuer Versuch …",)"
              R"("handshake_vor_s":12,"empfangen":18446744073709551615,"gesendet":4096,)"
              R"("endpoint":"fra.veltovpn.de:51820","version":"0.2.5",)"
              R"("messung":[null,[12,0],[4294967295,100]]})");
    for (auto [z, name] :
         std::vector<std::pair<Zustand, const char*>>{{Zustand::Getrennt, "getrennt"},
                                                      {Zustand::Verbinde, "verbinde"},
                                                      {Zustand::Verbunden, "verbunden"},
                                                      {Zustand::Gesperrt, "gesperrt"}}) {
        // Only the state is exchanged in LEER, so the comparison covers the name and also that the
        // rest of the text does not change with it.
        EXPECT_EQ(status_schreiben(mit(z)),
                  ersetzt(LEER, "zustand", std::string("\"") + name + "\""));
    }
}

// zustand, empfangen, gesendet and version are required. fehler, handshake_vor_s and endpoint may
// be null or missing, with the same result. Whitespace around the object is accepted, but anything
// else after it is refused, even a second object on a new line.
TEST(StatusLesen, PflichtfelderUndOptionaleWerte) {
    Status ohne_fehler = beispiel_status();
    ohne_fehler.fehler.reset();
    std::string voll = status_schreiben(beispiel_status());
    // Counters must be plain integers: 1e3, 0.0 and -0 are refused although each stands for a
    // whole number. The unknown key x may appear twice, while zustand and fehler may not, even
    // with equal values.
    pruefen({
        {LEER, leer()},
        {LEER + "\n", leer()},
        {" \t" + LEER + " \t\r\n", leer()},
        {LEER + "x", std::nullopt},
        {LEER + "\n{}", std::nullopt},
        {voll, beispiel_status()},
        {ersetzt(voll, "fehler", "null"), ohne_fehler},
        {ohne(voll, "fehler"), ohne_fehler},
        {ohne(ohne(ohne(LEER, "fehler"), "handshake_vor_s"), "endpoint"), leer()},
        {ohne(LEER, "zustand"), std::nullopt},
        {ohne(LEER, "empfangen"), std::nullopt},
        {ohne(LEER, "gesendet"), std::nullopt},
        {ohne(LEER, "version"), std::nullopt},
        {ersetzt(LEER, "version", "null"), std::nullopt},
        {ersetzt(LEER, "empfangen", "null"), std::nullopt},
        {ersetzt(LEER, "fehler", "1"), std::nullopt},
        {ersetzt(LEER, "endpoint", "false"), std::nullopt},
        {ersetzt(LEER, "handshake_vor_s", "18446744073709551616"), std::nullopt},
        {ersetzt(LEER, "handshake_vor_s", "-1"), std::nullopt},
        {ersetzt(LEER, "empfangen", "1e3"), std::nullopt},
        {ersetzt(LEER, "gesendet", "\"0\""), std::nullopt},
        {ersetzt(LEER, "gesendet", "-0"), std::nullopt},
        {ersetzt(LEER, "gesendet", "0.0"), std::nullopt},
        {R"({"fehler":null,"zustand":"getrennt","x":{"y":[1,2]},"x":0,)"
         R"("gesendet":0,"empfangen":0,"version":"0.2.5"})",
         leer()},
        {R"({"zustand":"getrennt","zustand":"getrennt","empfangen":0,"gesendet":0,"version":"0.2.5"})",
         std::nullopt},
        {R"({"zustand":"getrennt","fehler":null,"fehler":null,"empfangen":0,"gesendet":0,"version":"0.2.5"})",
         std::nullopt},
        {"{}", std::nullopt},
        {"[]", std::nullopt},
        {"null", std::nullopt},
        {"\"getrennt\"", std::nullopt},
    });
}

// A state is either its exact lower-case name or an object with that name as its single key and
// null as value. So {"gesperrt":null} reads as Gesperrt, while 0 or {} in place of the null, an
// empty object or a second key is refused.
TEST(StatusLesen, Zustand) {
    pruefen({
        {ersetzt(LEER, "zustand", R"("verbinde")"), mit(Zustand::Verbinde)},
        {ersetzt(LEER, "zustand", R"("verbunden")"), mit(Zustand::Verbunden)},
        {ersetzt(LEER, "zustand", R"("gesperrt")"), mit(Zustand::Gesperrt)},
        {ersetzt(LEER, "zustand", R"({"gesperrt":null})"), mit(Zustand::Gesperrt)},
        {ersetzt(LEER, "zustand", R"({"verbunden":null})"), mit(Zustand::Verbunden)},
        {ersetzt(LEER, "zustand", R"("GETRENNT")"), std::nullopt},
        {ersetzt(LEER, "zustand", R"("Verbunden")"), std::nullopt},
        {ersetzt(LEER, "zustand", R"("getrennt ")"), std::nullopt},
        {ersetzt(LEER, "zustand", R"("unbekannt")"), std::nullopt},
        {ersetzt(LEER, "zustand", R"("")"), std::nullopt},
        {ersetzt(LEER, "zustand", "0"), std::nullopt},
        {ersetzt(LEER, "zustand", "null"), std::nullopt},
        {ersetzt(LEER, "zustand", R"(["gesperrt"])"), std::nullopt},
        {ersetzt(LEER, "zustand", R"({"gesperrt":0})"), std::nullopt},
        {ersetzt(LEER, "zustand", R"({"gesperrt":{}})"), std::nullopt},
        {ersetzt(LEER, "zustand", R"({"GESPERRT":null})"), std::nullopt},
        {ersetzt(LEER, "zustand", R"({})"), std::nullopt},
        {ersetzt(LEER, "zustand", R"({"gesperrt":null,"x":null})"), std::nullopt},
        {ersetzt(LEER, "zustand", R"({"gesperrt":null,"gesperrt":null})"), std::nullopt},
    });
}

TEST(StatusLesen, Messung) {
    std::string ohne_messung = ohne(LEER, "messung");
    // Makes sure that the key is really gone. Otherwise the lists added below would be second
    // keys, and the refusal cases would pass because of the repetition and not because of the
    // list.
    ASSERT_EQ(ohne_messung.find("messung"), std::string::npos);
    // Replaces the closing brace with a messung key holding the given raw JSON, and closes the
    // object again.
    auto messung = [&](const char* liste) {
        return ohne_messung.substr(0, ohne_messung.size() - 1) + ",\"messung\":" + liste + "}";
    };
    // A missing list reads as empty, but null is refused. Each entry is null or an array of
    // exactly two unsigned 32-bit integers: 4294967295 fits in either place, 4294967296 in
    // neither. An entry written as an object is refused, although Status itself may be an object
    // or an array.
    pruefen({
        {ohne_messung, leer()},
        {messung("null"), std::nullopt},
        {messung("[]"), leer()},
        {messung("[null,[12,0]]"), mit_messung({std::nullopt, Messung{12, 0}})},
        {messung("[[4294967295,4294967295]]"), mit_messung({Messung{4294967295u, 4294967295u}})},
        {messung("[[4294967296,0]]"), std::nullopt},
        {messung("[[0,4294967296]]"), std::nullopt},
        {messung("[[12]]"), std::nullopt},
        {messung("[[12,0,0]]"), std::nullopt},
        {messung("[[]]"), std::nullopt},
        {messung("[[12,-1]]"), std::nullopt},
        {messung("[[12.0,0]]"), std::nullopt},
        {messung("[[\"12\",0]]"), std::nullopt},
        {messung("[[12,null]]"), std::nullopt},
        {messung(R"([{"ms":12,"verlust":0}])"), std::nullopt},
        {messung("[12,0]"), std::nullopt},
        {messung("{}"), std::nullopt},
        {messung("[null,null]"), mit_messung({std::nullopt, std::nullopt})},
    });
}

// The order is zustand, fehler, handshake_vor_s, empfangen, gesendet, endpoint, version, messung.
// Only the last may be left off, so seven or eight values are accepted; an empty optional needs
// its null here to hold the position.
TEST(StatusLesen, Arrayform) {
    Status voll = beispiel_status();
    // The object form of the state works inside the array too, and a messung given as null is
    // refused just as under its key.
    pruefen({
        {R"(["getrennt",null,null,0,0,null,"0.2.5",[]])", leer()},
        {R"(["getrennt",null,null,0,0,null,"0.2.5"])", leer()},
        {R"([{"gesperrt":null},null,null,0,0,null,"0.2.5"])", mit(Zustand::Gesperrt)},
        {R"(["verbunden","Verbindung unterbrochen – neuer Versuch …",12,18446744073709551615,4096,)"
         R"("fra.veltovpn.de:51820","0.2.5",[null,[12,0],[4294967295,100]]])",
         voll},
        {R"(["getrennt",null,null,0,0,null])", std::nullopt},
        {R"(["getrennt",null,null,0,0])", std::nullopt},
        {R"(["getrennt"])", std::nullopt},
        {R"(["getrennt",null,null,0,0,null,"0.2.5",null])", std::nullopt},
        {R"(["getrennt",null,null,0,0,null,"0.2.5",[],null])", std::nullopt},
        {R"(["getrennt",null,null,0,0,null,"0.2.5",[],1])", std::nullopt},
    });
}

TEST(StatusLesen, ZustandAusGeparstemWertMitWiederholtemNamen) {
    // Parsed whole first, {"gesperrt":null,"gesperrt":null} is an object with one key.
    auto w = json::parsen(ersetzt(LEER, "zustand", R"({"gesperrt":0,"gesperrt":null})"));
    // The parser keeps the last value for a repeated name, so the 0 is gone and {"gesperrt":null}
    // remains, which is a valid state. Read directly from text, a repeated name in the state is
    // refused.
    ASSERT_TRUE(w);
    EXPECT_EQ(json::aus_wert<Status>(*w), mit(Zustand::Gesperrt));
    // Two different names stay two keys after parsing, so the state remains ambiguous and is
    // refused.
    auto zwei = json::parsen(ersetzt(LEER, "zustand", R"({"gesperrt":null,"verbunden":null})"));
    ASSERT_TRUE(zwei);
    EXPECT_FALSE(json::aus_wert<Status>(*zwei));
    // Here the last value is 1, and the null before it no longer helps.
    auto zuletzt = json::parsen(ersetzt(LEER, "zustand", R"({"gesperrt":null,"gesperrt":1})"));
    ASSERT_TRUE(zuletzt);
    EXPECT_FALSE(json::aus_wert<Status>(*zuletzt));
}
