/*
 * Checks which ping targets are accepted, how ping's printed output becomes a Messung, and how
 * both work together when a program is started. The first two tests run tables through one
 * function each. The last needs VELTO_PING and PATH set first: the mock ping found on PATH takes
 * its answers from that folder and logs its arguments there.
 */
#include "attrappen/simwelt.hpp"
#include "dienst/ping.hpp"

#include <gtest/gtest.h>

// The target becomes an argument of ping, where a leading dash would read as an option, so "-n"
// fails while "a-" passes. The length limit is inclusive: 64 letters pass, 65 fail.
TEST(Ping, ZielPruefung) {
    struct Fall {
        std::string ziel;
        bool gueltig;
    };
    const Fall faelle[] = {
        {"", false},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {"a b", false},
        {"a_b", false},
        {"münchen.de", false},
        {"-n", false},
        {"a-", true},
        {"::1", true},
        {"vpn-01.example.org", true},
        {"10.0.0.1", true},
        {"a/b", false},
        {"a;b", false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ziel_gueltig(f.ziel), f.gueltig) << f.ziel;
}

// A Messung holds the median time and the percentage lost of five pings. For 10, 20, 30, 40 the
// upper middle is index 4 / 2 = 2, so 30, and one missing reply makes 20.
TEST(Ping, Auswertung) {
    auto antworten = [](std::initializer_list<int> ms) {
        std::string t = "\r\nPinging 10.0.0.1 with 32 bytes of data:\r\n";
        for (int m : ms)
            t += "Reply from 10.0.0.1: bytes=32 time=" + std::to_string(m) + "ms TTL=57\r\n";
        // The summary has times too, but with a space after the equals sign. Counting them would
        // turn "keine" into a measurement.
        t += "\r\nPing statistics for 10.0.0.1:\r\n"
             "Approximate round trip times in milli-seconds:\r\n"
             "    Minimum = 1ms, Maximum = 99ms, Average = 50ms\r\n";
        return t;
    };
    struct Fall {
        const char* name;
        std::string ausgabe;
        std::optional<Messung> erwartet;
    };
    // "<1ms" counts as 1, a sixth reply cannot push the loss below 0, and an oversized number is
    // capped at the 32-bit maximum.
    const Fall faelle[] = {
        {"fuenf", antworten({10, 12, 11, 30, 9}), Messung{11, 0}},
        {"vier_obere_mitte", antworten({10, 20, 30, 40}), Messung{30, 20}},
        {"eine", antworten({25}), Messung{25, 80}},
        {"keine", antworten({}), std::nullopt},
        {"kleiner_als_eins",
         "Antwort von 127.0.0.1: Bytes=32 Zeit<1ms TTL=128\nAntwort von 127.0.0.1: Bytes=32 "
         "Zeit<1ms TTL=128\n",
         Messung{1, 60}},
        {"deutsch",
         "Antwort von 10.0.0.1: Bytes=32 Zeit=12ms TTL=57\r\n"
         "Ping-Statistik für 10.0.0.1:\r\n"
         "    Minimum = 12ms, Maximum = 15ms, Mittelwert = 13ms\r\n",
         Messung{12, 80}},
        {"host_mit_ms_zuerst", "Reply from ms1.example: bytes=32 time=5ms TTL=5\n", std::nullopt},
        {"ohne_zeichen_davor", "time 12ms\nZeit:12ms\n", std::nullopt},
        {"sechs_antworten", antworten({1, 2, 3, 4, 5, 6}), Messung{4, 0}},
        {"riesig", "time=99999999999999999999999ms\n", Messung{4294967295u, 80}},
        {"ipv6", "Reply from ::1: time<1ms\nReply from ::1: time=3ms\n", Messung{3, 60}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ping_auswerten(f.ausgabe), f.erwartet) << f.name;
}

TEST(Ping, MessenMitDemWerkzeug) {
    Simwelt welt;
    fs::path ordner = welt.wurzel() / "ping";
    fs::create_directories(ordner);
    welt.env.setzen("VELTO_PING", ordner.string());
    welt.env.setzen("PATH", (Simwelt::attrappen() / "ping").string());
    datei_setzen(ordner / "srv.example", "Antwort von 10.0.0.1: Bytes=32 Zeit=12ms "
                                         "TTL=57\r\nZeitüberschreitung der Anforderung.\r\n");

    EXPECT_EQ(ping_messen("srv.example"), (Messung{12, 80}));
    EXPECT_EQ(datei_text(ordner / "aufrufe.log"), "-n\t5\t-w\t1000\tsrv.example\n");
    EXPECT_EQ(ping_messen("unbekannt.example"), std::nullopt); // host not found
    EXPECT_EQ(ping_messen("-t"), std::nullopt);
    EXPECT_EQ(ping_messen("a b"), std::nullopt);
    // The log gained only the unknown host: "-t" and "a b" are refused before a process starts.
    EXPECT_EQ(datei_text(ordner / "aufrufe.log"),
              "-n\t5\t-w\t1000\tsrv.example\n-n\t5\t-w\t1000\tunbekannt.example\n");
    welt.env.setzen("PATH", "/nirgends");
    EXPECT_EQ(ping_messen("srv.example"), std::nullopt);
}
