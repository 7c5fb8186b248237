// Running programs: the arguments as they arrive, exit codes, both outputs, standard input, a
// program found by its bare name, start failures, the time limit, the detached start. The child
// is build/plattform_kind (kind/main.cpp).
#include "argumente.hpp"
#include "eigenheiten.hpp"
#include "plattform/plattform.hpp"
#include "testordner.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace {

#if defined(_WIN32)
const std::string ENDUNG = ".exe";
#else
const std::string ENDUNG;
#endif

// plattform_kind beside the test program.
std::string kind() {
    return plattform::pfad_verbinden(*plattform::elternordner(*plattform::programm_pfad()),
                                     "plattform_kind" + ENDUNG);
}

std::string hex(const std::string& s) {
    std::string aus;
    char zwei[3];
    for (unsigned char c : s) {
        std::snprintf(zwei, sizeof zwei, "%02x", c);
        aus += zwei;
    }
    return aus;
}

// Writes a file that the side can run.
void ausfuehrbar_ablegen(const std::string& pfad, const std::string& inhalt) {
    ASSERT_TRUE(plattform::datei_schreiben(pfad, inhalt).ok()) << pfad;
#if !defined(_WIN32)
    ASSERT_EQ(::chmod(pfad.c_str(), 0700), 0) << pfad;
#endif
}

} // namespace

TEST(Prozess, ArgumenteKommenUnveraendertAn) {
    std::vector<std::string> args = {"argumente"};
    args.insert(args.end(), SCHWIERIGE_ARGUMENTE.begin(), SCHWIERIGE_ARGUMENTE.end());
    auto r = plattform::prozess_ausfuehren(kind(), args);
    ASSERT_TRUE(r.ok()) << r.fehler();
    std::string erwartet;
    for (const auto& a : SCHWIERIGE_ARGUMENTE)
        erwartet += hex(a) + "\n";
    EXPECT_EQ(r->ausgabe, erwartet);
    EXPECT_EQ(r->code, 0);
}

TEST(Prozess, ExitcodesKommenAn) {
    for (int code : {0, 1, 3, 255}) {
        auto r = plattform::prozess_ausfuehren(kind(), {"code", std::to_string(code)});
        ASSERT_TRUE(r.ok()) << r.fehler();
        EXPECT_EQ(r->code, code);
    }
}

#if defined(_WIN32)
// A Windows exit code has 32 bits; POSIX keeps only the low 8.
TEST(ProzessUnterWindows, ExitcodeUeber255) {
    auto r = plattform::prozess_ausfuehren(kind(), {"code", "1067"});
    ASSERT_TRUE(r.ok()) << r.fehler();
    EXPECT_EQ(r->code, 1067);
}
#endif

TEST(Prozess, BeideAusgabenWerdenZugleichGelesen) {
    // Far more than a pipe buffer on each side, interleaved: reading one pipe after the other
    // would stall both.
    auto r = plattform::prozess_ausfuehren(kind(), {"viel", std::to_string(4u << 20)});
    ASSERT_TRUE(r.ok()) << r.fehler();
    EXPECT_EQ(r->ausgabe.size(), size_t{4u << 20});
    EXPECT_EQ(r->fehler.size(), size_t{4u << 20});
    EXPECT_EQ(r->ausgabe.find_first_not_of('a'), std::string::npos);
    EXPECT_EQ(r->fehler.find_first_not_of('e'), std::string::npos);
    EXPECT_EQ(r->code, 0);
}

TEST(Prozess, StandardeingabeIstLeer) {
    // The null device: no input, no wait.
    auto r = plattform::prozess_ausfuehren(kind(), {"eingabe"});
    ASSERT_TRUE(r.ok()) << r.fehler();
    EXPECT_EQ(r->ausgabe, "leer");
}

TEST(Prozess, FehlendesProgrammGibtDenSystemtext) {
    auto r = plattform::prozess_ausfuehren("veltovpn-gibt-es-nicht.exe", {"x"});
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.fehler().find("(os error 2)"), std::string::npos) << r.fehler();
}

// A bare name without an extension is looked for as NAME.exe on PATH, never as NAME.
TEST(Prozess, NameOhneEndungWirdAlsExeAufPathGesucht) {
    const std::string ordner = testordner_anlegen("velto-path-");
    auto inhalt = plattform::datei_lesen(kind());
    ASSERT_TRUE(inhalt.ok()) << inhalt.fehler();
    ausfuehrbar_ablegen(plattform::pfad_verbinden(ordner, "velto_werkzeug.exe"), *inhalt);
    ausfuehrbar_ablegen(plattform::pfad_verbinden(ordner, "velto_werkzeug"),
                        "#!/bin/sh\necho ohne\n");
    const std::string nirgends = plattform::pfad_verbinden(plattform::ordner_temp(), "nirgends");
#if defined(_WIN32)
    const char liste = ';';
#else
    const char liste = ':';
#endif
    {
        eigenheiten::Umgebungswert pfad("PATH", eigenheiten::roh(nirgends + liste + ordner));
        auto r = plattform::prozess_ausfuehren("velto_werkzeug", {"argumente", "1"});
        ASSERT_TRUE(r.ok()) << r.fehler();
        EXPECT_EQ(r->ausgabe, "31\n");
        auto mit_endung = plattform::prozess_ausfuehren("velto_werkzeug.exe", {"argumente"});
        ASSERT_TRUE(mit_endung.ok()) << mit_endung.fehler();
        EXPECT_EQ(mit_endung->ausgabe, "");
        EXPECT_EQ(mit_endung->code, 0);
    }
    EXPECT_TRUE(plattform::ordner_entfernen(ordner));
}

#if defined(_WIN32)
// Windows also looks in its system folder: cmd.exe is found without a path and without ".exe".
TEST(ProzessUnterWindows, ProgrammAusDemSystemordner) {
    auto r = plattform::prozess_ausfuehren("cmd", {"/c", "exit 7"});
    ASSERT_TRUE(r.ok()) << r.fehler();
    EXPECT_EQ(r->code, 7);
}
#else
// The stand-in finds "ping" as ping.exe on PATH or not at all, never the system's own tool.
TEST(ProzessUnterPosix, NieDasWerkzeugDesSystems) {
    eigenheiten::Umgebungswert pfad("PATH", "/usr/bin:/bin");
    EXPECT_FALSE(plattform::prozess_ausfuehren("sh", {"-c", "true"}).ok());
}
#endif

// At the limit the program ends with everything it started: the grandchild holds the same
// outputs and would otherwise print "spaet" once it wakes, long after the limit.
TEST(Prozess, GrenzeBeendetDasProgrammMitAllemWasEsStartete) {
    auto r = plattform::prozess_ausfuehren(kind(), {"enkel", "60000"}, 3000);
    ASSERT_TRUE(r.ok()) << r.fehler();
    EXPECT_NE(r->code, 0); // it would have ended with 0
    EXPECT_EQ(r->ausgabe, "los\n");

    auto schnell = plattform::prozess_ausfuehren(kind(), {"code", "4"}, 30000);
    ASSERT_TRUE(schnell.ok()) << schnell.fehler();
    EXPECT_EQ(schnell->code, 4);
}

TEST(Prozess, AbgeloesterProzessLaeuftOhneWarten) {
    const std::string ordner = testordner_anlegen("velto-abgeloest-");
    const std::string marke = plattform::pfad_verbinden(ordner, "lebt");
    ASSERT_TRUE(plattform::prozess_abloesen(kind(), {"datei", marke}).ok());
    for (int i = 0; i < 600 && !plattform::existiert(marke); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(plattform::existiert(marke));
    // Windows removes no file that the child still holds open.
    for (int i = 0; i < 100 && !plattform::ordner_entfernen(ordner); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}
