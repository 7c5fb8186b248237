// konto.json's content record: defaults, null, object and array form.
#include "beispiele.hpp"
#include "datensaetze/daten.hpp"

#include <gtest/gtest.h>

namespace {

// Both booleans are the opposite of their defaults, so a value lost in reading can't pass
// unnoticed.
Daten beispiel_daten() {
    Daten d;
    d.refresh_token = "rt";
    d.name = "Jörg";
    d.geraet = beispiel_geraet();
    d.server = {beispiel_server()};
    d.server_id = "de-fra";
    d.lan_erlauben = false;
    d.beim_start_verbinden = true;
    return d;
}

} // namespace

// A missing key takes its default. Null is accepted for the optional fields and means the same as
// missing, but the list and the two booleans refuse it. Unknown keys are skipped even when
// repeated, while a repeated known key fails.
TEST(DatenLesen, VorgabenUndNull) {
    Daten vorgabe;
    EXPECT_FALSE(vorgabe.refresh_token || vorgabe.name || vorgabe.geraet || vorgabe.server_id);
    EXPECT_TRUE(vorgabe.server.empty());
    EXPECT_TRUE(vorgabe.lan_erlauben);
    EXPECT_FALSE(vorgabe.beim_start_verbinden);

    const std::string voll = json::kompakt(beispiel_daten());
    // Each variant is the full record with one field back at its default, which is what reading
    // must give once that key is gone.
    Daten ohne_token = beispiel_daten();
    ohne_token.refresh_token.reset();
    Daten ohne_lan = beispiel_daten();
    ohne_lan.lan_erlauben = true;
    Daten ohne_start = beispiel_daten();
    ohne_start.beim_start_verbinden = false;
    Daten ohne_server = beispiel_daten();
    ohne_server.server.clear();

    struct Fall {
        std::string text;
        std::optional<Daten> erwartet;
    };
    // A device of null means no device, but {} fails because a device that is present needs its
    // fields. Line ends after the object are fine; a byte-order mark before it is not.
    for (const auto& f : std::vector<Fall>{
             {"{}", vorgabe},
             {voll, beispiel_daten()},
             {voll + "\r\n", beispiel_daten()},
             {voll + "\n}", std::nullopt},
             {"\xEF\xBB\xBF" + voll, std::nullopt},
             {ersetzt(voll, "refresh_token", "null"), ohne_token},
             {ohne(voll, "refresh_token"), ohne_token},
             {ohne(voll, "lan_erlauben"), ohne_lan},
             {ohne(voll, "beim_start_verbinden"), ohne_start},
             {ohne(voll, "server"), ohne_server},
             {R"({"server":null})", std::nullopt},
             {R"({"lan_erlauben":null})", std::nullopt},
             {R"({"beim_start_verbinden":null})", std::nullopt},
             {R"({"lan_erlauben":1})", std::nullopt},
             {R"({"geraet":null})", vorgabe},
             {R"({"geraet":{}})", std::nullopt},
             {R"({"server_id":null,"name":null})", vorgabe},
             {R"({"name":1})", std::nullopt},
             {R"({"unbekannt":{"a":[1,{"b":null}]},"unbekannt":2})", vorgabe},
             {R"({"name":"a","name":"a"})", std::nullopt},
             {R"({"server":[{"id":"x"}]})", std::nullopt},
             {R"({"geraet":)" + json::kompakt(beispiel_geraet()) + "}",
              [] {
                  Daten d;
                  d.geraet = beispiel_geraet();
                  return d;
              }()},
             // A repeated key one level down, inside the device.
             {R"({"geraet":)" + ersetzt(json::kompakt(beispiel_geraet()), "ip", R"("a","ip":"b")") +
                  "}",
              std::nullopt},
             {"[]", std::nullopt},
             {"null", std::nullopt},
         }) {
        SCOPED_TRACE(f.text);
        // Both sides are optionals, so a refused text and a default record stay distinct: "{}"
        // must give a record, "[]" must give none.
        EXPECT_EQ(json::aus_text<Daten>(f.text), f.erwartet);
    }
}

// In array form the first five values must be there even where null is allowed, so four values
// fail although the fifth may be null. The two booleans may be left off from the end and then take
// their defaults. An eighth value fails.
TEST(DatenLesen, ArrayformDieErstenFuenfPflicht) {
    Daten d;
    d.refresh_token = "rt";
    // With defaults of true and false, these two records show whether the sixth and seventh values
    // land in the right fields: false, true would look different if swapped.
    Daten falsch_wahr = d;
    falsch_wahr.lan_erlauben = false;
    falsch_wahr.beim_start_verbinden = true;
    Daten nur_lan = d;
    nur_lan.lan_erlauben = false;
    struct Fall {
        std::string text;
        std::optional<Daten> erwartet;
    };
    for (const auto& f : std::vector<Fall>{
             {R"(["rt",null,null,[],null])", d},
             {R"(["rt",null,null,[],null,false])", nur_lan},
             {R"(["rt",null,null,[],null,false,true])", falsch_wahr},
             {R"(["rt",null,null,[],null,false,true,null])", std::nullopt},
             {R"(["rt",null,null,[]])", std::nullopt},
             {R"(["rt",null,null])", std::nullopt},
             {R"(["rt"])", std::nullopt},
             {R"(["rt",null,null,null,null])", std::nullopt},
             {R"(["rt",null,null,[],null,null])", std::nullopt},
         }) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(json::aus_text<Daten>(f.text), f.erwartet);
    }
}
