// Running outside programs: captured outputs, exit codes, PATH lookup, the time limit.
#include "attrappen/simwelt.hpp"
#include "plattform/plattform.hpp"
#include "tunnel_windows/amneziawg.hpp"

#include <chrono>
#include <gtest/gtest.h>

TEST(ProgrammAusfuehren, AusgabeFehlerUndCode) {
    auto ok = programm_ausfuehren("/bin/sh", {"-c", "printf ' a b \\n'; echo x >&2"});
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(*ok, " a b \n"); // success: not trimmed

    auto fehlschlag =
        programm_ausfuehren("/bin/sh", {"-c", "printf '\\n  nein \\r\\n' >&2; exit 3"});
    ASSERT_FALSE(fehlschlag.ok());
    EXPECT_EQ(fehlschlag.fehler(), "nein");

    auto kaputt = programm_ausfuehren("/bin/sh", {"-c", "printf 'a\\377b'; exit 0"});
    EXPECT_EQ(*kaputt, "a\xEF\xBF\xBD"
                       "b");

    auto fehlt = programm_ausfuehren("/gibt/es/nicht.exe", {});
    ASSERT_FALSE(fehlt.ok());
    EXPECT_NE(fehlt.fehler().find("(os error 2)"), std::string::npos);
}

TEST(ProgrammAusfuehren, ArgumenteUnveraendertUndEingabeLeer) {
    auto r = programm_ausfuehren(
        "/bin/sh", {"-c", "printf '%s|' \"$@\"; cat", "sh", "a b", "", "\"q\"", "$HOME"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, "a b||\"q\"|$HOME|"); // cat sees the null device: no input, no wait
}

TEST(ProgrammAusfuehren, GrosseAusgabeAufBeidenKanaelen) {
    // 4 MB on each output, interleaved: reading one pipe after the other would deadlock.
    auto r = plattform::prozess_ausfuehren(
        "/bin/sh", {"-c", "i=0; while [ $i -lt 64 ]; do head -c 65536 /dev/zero; "
                          "head -c 65536 /dev/zero >&2; i=$((i+1)); done"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->ausgabe.size(), 4u << 20);
    EXPECT_EQ(r->fehler.size(), 4u << 20);
    EXPECT_EQ(r->code, 0);
}

TEST(ProgrammAusfuehren, NameOhneEndungWirdAlsExeAufPathGesucht) {
    Simwelt welt;
    fs::path ordner = welt.wurzel() / "bin";
    fs::create_directories(ordner);
    datei_setzen(ordner / "werkzeug.exe", "#!/bin/sh\necho exe \"$@\"\n");
    datei_setzen(ordner / "werkzeug", "#!/bin/sh\necho ohne\n");
    fs::permissions(ordner / "werkzeug.exe", fs::perms::owner_all);
    fs::permissions(ordner / "werkzeug", fs::perms::owner_all);
    welt.env.setzen("PATH", "/nirgends:" + ordner.string());

    auto r = plattform::prozess_ausfuehren("werkzeug", {"1"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->ausgabe, "exe 1\n");
    EXPECT_EQ(plattform::prozess_ausfuehren("werkzeug.exe", {})->ausgabe, "exe\n");
    // Never the system's own tool: "ping" is ping.exe on PATH or nothing.
    welt.env.setzen("PATH", "/usr/bin:/bin");
    EXPECT_FALSE(plattform::prozess_ausfuehren("sh", {"-c", "true"}).ok());
}

TEST(ProgrammAusfuehren, GrenzeBeendetEinenHaengendenProzess) {
    auto start = std::chrono::steady_clock::now();
    auto r = plattform::prozess_ausfuehren("/bin/sh", {"-c", "echo los; sleep 30 & sleep 30"}, 200);
    ASSERT_TRUE(r.ok());
    EXPECT_NE(r->code, 0);
    EXPECT_EQ(r->ausgabe, "los\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}
