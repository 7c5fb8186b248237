// The writer's exact bytes: escaping, compact and indented form.
#include "beispiele.hpp"
#include "datensaetze/json.hpp"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(JsonSchreiben, Maskierung) {
    struct Fall {
        std::string text, json;
    };
    // The NUL case needs the s suffix: as a plain literal the string would end before the NUL, the
    // text would be empty and the case would repeat the first one.
    for (const auto& f : std::vector<Fall>{
             {"", R"("")"},
             {"\"", R"("\"")"},
             {"\\", R"("\\")"},
             {"/", R"("/")"},
             {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
             {"\0"s, R"("\u0000")"},
             {"\x01\x0b\x0e\x1a\x1f", R"("\u0001\u000b\u000e\u001a\u001f")"},
             {"\x7f", "\"\x7f\""},
             {" ~", R"(" ~")"},
             {"äöüß–…€😀", "\"äöüß–…€😀\""},
             {"\xC2\x80\xC2\x9F", "\"\xC2\x80\xC2\x9F\""}, // C1 controls are not escaped
             {"a\"b\\c/d", R"("a\"b\\c/d")"},
         }) {
        SCOPED_TRACE(f.json);
        // A fresh string per case, because the function writes into the string it is given and the
        // comparison is exact.
        std::string aus;
        json::text_anhaengen(aus, f.text);
        EXPECT_EQ(aus, f.json);
        // And it reads back as the same text.
        auto w = json::parsen(aus);
        // Stops the test before w is dereferenced if the output does not parse.
        ASSERT_TRUE(w);
        EXPECT_EQ(w->text, f.text);
    }
}

TEST(JsonSchreiben, KompaktOhneWeissraumZahlenSchlicht) {
    // The values sit on the edges: s1 is the largest 32-bit number, s2 the first one beyond it and
    // h1 the largest 64-bit number. They must come out as plain digits, without quotes or
    // exponent.
    Tarnung t{0, 1, 10, 4294967295u, 4294967296ull, 18446744073709551615ull, 7, 8, 9};
    EXPECT_EQ(json::kompakt(t), R"({"jc":0,"jmin":1,"jmax":10,"s1":4294967295,"s2":4294967296,)"
                                R"("h1":18446744073709551615,"h2":7,"h3":8,"h4":9})");
    // A Messung is written as a bare pair of numbers, unlike Tarnung with its named keys, and an
    // empty optional in the list becomes null so that later entries keep their position.
    EXPECT_EQ(json::kompakt(std::vector<std::optional<Messung>>{std::nullopt, Messung{1, 2}}),
              "[null,[1,2]]");
    EXPECT_EQ(json::kompakt(std::vector<std::string>{}), "[]");
    EXPECT_EQ(json::kompakt(std::optional<Geraet>{}), "null");
}

TEST(JsonSchreiben, EingerueckteFormWieKontoJson) {
    // The expected text also pins the defaults of Daten: lan_erlauben starts true and
    // beim_start_verbinden false. Empty optionals keep their key with null, and the text ends
    // without a line break.
    Daten leer;
    EXPECT_EQ(json::eingerueckt(leer), "{\n"
                                       "  \"refresh_token\": null,\n"
                                       "  \"name\": null,\n"
                                       "  \"geraet\": null,\n"
                                       "  \"server\": [],\n"
                                       "  \"server_id\": null,\n"
                                       "  \"lan_erlauben\": true,\n"
                                       "  \"beim_start_verbinden\": false\n"
                                       "}");

    // Every field now differs from the default record. The line break in refresh_token must still
    // leave as the escape \n, since indentation changes only the space between values.
    Daten d;
    d.refresh_token = "rt\n1";
    d.name = "Jörg";
    d.geraet = beispiel_geraet();
    d.server = {beispiel_server(), beispiel_server("at-vie")};
    // An empty typ is written as "" and not dropped, although the reader accepts a server without
    // that key.
    d.server[1].typ = "";
    d.server_id = "at-vie";
    d.lan_erlauben = false;
    d.beim_start_verbinden = true;
    // Template for one list entry with the placeholders ID and TYP. Its braces start four spaces
    // in because the entry lies two levels deep, inside the object and the array.
    std::string server_text =
        "    {\n"
        "      \"id\": \"ID\",\n"
        "      \"name\": \"Frankfurt\",\n"
        "      \"land\": \"Deutschland\",\n"
        "      \"endpoint\": \"fra.veltovpn.de:51820\",\n"
        "      \"pubkey\": \"xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=\",\n"
        "      \"mtu\": 1420,\n"
        "      \"dns\": \"10.66.0.1\",\n"
        "      \"tarnung\": {\n"
        "        \"jc\": 4,\n"
        "        \"jmin\": 40,\n"
        "        \"jmax\": 70,\n"
        "        \"s1\": 52,\n"
        "        \"s2\": 113,\n"
        "        \"h1\": 1001,\n"
        "        \"h2\": 1002,\n"
        "        \"h3\": 1003,\n"
        "        \"h4\": 1004\n"
        "      },\n"
        "      \"typ\": \"TYP\"\n"
        "    }";
    // Works on a copy, so the template serves both servers. The search is case-sensitive and
    // therefore passes over the keys "id" and "typ"; 2 and 3 are the placeholder lengths.
    auto server = [&](const char* id, const char* typ) {
        std::string s = server_text;
        s.replace(s.find("ID"), 2, id);
        s.replace(s.find("TYP"), 3, typ);
        return s;
    };
    EXPECT_EQ(json::eingerueckt(d),
              "{\n"
              "  \"refresh_token\": \"rt\\n1\",\n"
              "  \"name\": \"Jörg\",\n"
              "  \"geraet\": {\n"
              "    \"id\": \"g-17\",\n"
              "    \"name\": \"Laptop Büro\",\n"
              "    \"private_key\": \"yAup8SN+mJEFao15oed8vzBId+xv2aVTQvLJtJ7mBbs=\",\n"
              "    \"pubkey\": \"HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=\",\n"
              "    \"ip\": \"10.66.12.7\",\n"
              "    \"ip6\": \"fd00:66::c07\"\n"
              "  },\n"
              "  \"server\": [\n" +
                  server("de-fra", "highspeed") + ",\n" + server("at-vie", "") +
                  "\n"
                  "  ],\n"
                  "  \"server_id\": \"at-vie\",\n"
                  "  \"lan_erlauben\": false,\n"
                  "  \"beim_start_verbinden\": true\n"
                  "}");
    // The same text reads back as the same record.
    EXPECT_EQ(json::aus_text<Daten>(json::eingerueckt(d)), d);
}

// A filled list puts each element on its own line, two spaces per level, while an empty one stays
// [] at the top and when nested. In the last case the empty inner list stands at two spaces and
// "x", one level deeper, at four.
TEST(JsonSchreiben, EingerueckteListenUndLeereBehaelter) {
    EXPECT_EQ(json::eingerueckt(std::vector<std::string>{}), "[]");
    EXPECT_EQ(json::eingerueckt(std::vector<std::string>{"a", "b"}), "[\n  \"a\",\n  \"b\"\n]");
    EXPECT_EQ(json::eingerueckt(std::vector<std::vector<std::string>>{{}, {"x"}}),
              "[\n  [],\n  [\n    \"x\"\n  ]\n]");
}
