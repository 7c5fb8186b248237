// The tunnel operations against the AmneziaWG simulator.
#include "attrappen/simwelt.hpp"
#include "datensaetze/beispiele.hpp"
#include "plattform/plattform.hpp"
#include "tunnel_windows/amneziawg.hpp"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
constexpr auto KURZ = 10ms; // the wait is a parameter; its real length is not what is tested here
}

TEST(TunnelAufbauen, SchreibtGeschuetztInstalliertUndLoeschtDieDatei) {
    Simwelt welt;
    // The empty file is written only to bring its folder into being, so the missing VeltoVPN
    // folder has to be created by tunnel_aufbauen.
    datei_setzen(welt.programmdaten() / "leer", ""); // ProgramData exists, VeltoVPN does not
    ASSERT_TRUE(tunnel_aufbauen(beispiel_config(), KURZ).ok());

    // The config file itself is gone by now, so its text and rights are read from what the
    // simulator kept in its own folder.
    EXPECT_EQ(datei_text(welt.sim() / "tunnel.conf"), config_text(beispiel_config()));
    // The rights are printed in decimal: 0600 is 6 * 64 = 384 and 0700 is 7 * 64 = 448.
    EXPECT_EQ(datei_text(welt.sim() / "tunnel.modus"), "384 448\n"); // 0600 file, 0700 folder
    EXPECT_FALSE(fs::exists(welt.config_datei()));
    auto aufrufe = welt.aufrufe();
    ASSERT_EQ(aufrufe.size(), 2u);
    // The uninstall comes first even in a world where no tunnel was set up before.
    EXPECT_EQ(aufrufe[0], UNINSTALL);
    EXPECT_EQ(aufrufe[1], std::string(INSTALL) + "\t" + welt.config_datei().string());
}

TEST(GeschuetzteDatei, EineAlteDateiMitWeitenRechtenWirdErsetzt) {
    Simwelt welt;
    fs::path datei = welt.wurzel() / "alt.conf";
    // The old text is longer than the new one, so a write that did not cut the file would leave
    // "neuer, laengerer Inhalt".
    datei_setzen(datei, "alter, laengerer Inhalt");
    fs::permissions(datei, fs::perms::all);
    ASSERT_TRUE(plattform::geschuetzte_datei_schreiben(datei.string(), "neu").ok());
    EXPECT_EQ(datei_text(datei), "neu");
    EXPECT_EQ(fs::status(datei).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(TunnelAufbauen, Fehler) {
    struct Fall {
        const char* name;
        // nullopt leaves the program working, while an empty text makes it fail without a message;
        // the loop therefore asks whether a value is present, not whether it is empty.
        std::optional<std::string> fehlerausgabe; // amneziawg.exe fails with this
        std::string endpoint;
        std::string erwartet;
        size_t installationen;
    };
    // Output that is empty or only white space falls back to the general text, and a real message
    // is shown trimmed. In the last row the line break would start a new line in the config, so
    // the call fails before any install, hence 0.
    const Fall faelle[] = {
        {"stumm", "", "h:1", "Tunnel startet nicht", 1},
        {"nur_leerraum", " \r\n\t", "h:1", "Tunnel startet nicht", 1},
        {"meldung", "  Zugriff verweigert \r\n", "h:1", "Zugriff verweigert", 1},
        {"steuerzeichen", std::nullopt, "h:1\r\nPostUp = x", "Tunnel startet nicht", 0},
    };
    for (const auto& f : faelle) {
        Simwelt welt;
        if (f.fehlerausgabe) welt.schalter("amneziawg.fehler", *f.fehlerausgabe);
        auto c = beispiel_config();
        c.endpoint = f.endpoint;
        auto r = tunnel_aufbauen(c, KURZ);
        ASSERT_FALSE(r.ok()) << f.name;
        EXPECT_EQ(r.fehler(), f.erwartet) << f.name;
        EXPECT_EQ(welt.anzahl(INSTALL), f.installationen) << f.name;
        EXPECT_EQ(welt.anzahl(UNINSTALL), 1u) << f.name; // the old tunnel is gone in every case
        EXPECT_FALSE(fs::exists(welt.config_datei())) << f.name;
    }
}

// The missing program has to be noticed before the uninstall, or a working tunnel would be lost
// with no way to set up its successor.
TEST(TunnelAufbauen, OhneAmneziawgWirdNichtsEntfernt) {
    Simwelt welt;
    fs::remove(welt.programme() / "AmneziaWG" / "amneziawg.exe");
    auto r = tunnel_aufbauen(beispiel_config(), KURZ);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.fehler(), "AmneziaWG fehlt – bitte VeltoVPN neu installieren");
    EXPECT_TRUE(welt.aufrufe().empty());
}

TEST(TunnelAufbauen, DateiNichtSchreibbar) {
    Simwelt welt;
    // A plain file takes the folder's name, so the folder for the config cannot be created.
    datei_setzen(welt.programmdaten() / "VeltoVPN", "eine Datei, kein Ordner");
    auto r = tunnel_aufbauen(beispiel_config(), KURZ);
    ASSERT_FALSE(r.ok());
    // rfind from position 0 can match only at the start, so this tests the prefix; the system's
    // own text after it is free to differ.
    EXPECT_EQ(r.fehler().rfind("Konfiguration: ", 0), 0u) << r.fehler();
    EXPECT_NE(r.fehler().find("(os error "), std::string::npos);
    EXPECT_EQ(welt.anzahl(INSTALL), 0u);
}

TEST(TunnelAbbauen, LoeschtDieDateiAuchOhneAmneziawg) {
    Simwelt welt;
    // Deleting the config must not depend on finding the program.
    fs::remove(welt.programme() / "AmneziaWG" / "amneziawg.exe");
    fs::create_directories(welt.config_datei().parent_path());
    datei_setzen(welt.config_datei(), "x");
    tunnel_abbauen();
    EXPECT_FALSE(fs::exists(welt.config_datei()));
    tunnel_abbauen(); // nothing left: still silent
}

TEST(TunnelAbbauen, EntferntDenInstalliertenTunnel) {
    Simwelt welt;
    ASSERT_TRUE(tunnel_aufbauen(beispiel_config(), KURZ).ok());
    EXPECT_TRUE(welt.installiert());
    tunnel_abbauen();
    EXPECT_FALSE(welt.installiert());
}

TEST(TunnelStatus, AusDemDump) {
    Simwelt welt;
    EXPECT_EQ(tunnel_status(), std::nullopt); // no tunnel: awg.exe fails
    ASSERT_TRUE(tunnel_aufbauen(beispiel_config(), KURZ).ok());
    welt.schalter("handshake", "42");
    welt.schalter("zaehler", "123 456");
    auto m = tunnel_status();
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->handshake_vor_s);
    // The age grows while the test runs, so up to two seconds more than the 42 set above are
    // accepted.
    EXPECT_GE(*m->handshake_vor_s, 42u);
    EXPECT_LE(*m->handshake_vor_s, 44u);
    EXPECT_EQ(m->empfangen, 123u);
    EXPECT_EQ(m->gesendet, 456u);
    EXPECT_EQ(welt.aufrufe().back(), "awg\tshow\tVeltoVPN\tdump");

    // An empty text still sets a switch and nullopt takes it back. Each one is taken back before
    // the next status is read, so every nullopt result below has a single cause.
    welt.schalter("nur_interface", "");
    EXPECT_EQ(tunnel_status(), std::nullopt);
    welt.schalter("nur_interface", std::nullopt);
    welt.schalter("awg.fehler", "kaputt");
    EXPECT_EQ(tunnel_status(), std::nullopt);
    fs::remove(welt.programme() / "AmneziaWG" / "awg.exe");
    welt.schalter("awg.fehler", std::nullopt);
    EXPECT_EQ(tunnel_status(), std::nullopt);
}

TEST(ProgrammFinden, Reihenfolge) {
    Simwelt welt;
    fs::path w6432 = welt.wurzel() / "W6432";
    fs::create_directories(w6432 / "AmneziaWG");
    // Both folders now hold awg.exe, so the first answer shows which one takes precedence. In a
    // 32-bit process on 64-bit Windows, ProgramFiles names the x86 folder and ProgramW6432 the
    // 64-bit one.
    datei_setzen(w6432 / "AmneziaWG" / "awg.exe", "");
    welt.env.setzen("ProgramW6432", w6432.string());

    EXPECT_EQ(programm_finden("awg.exe"), (welt.programme() / "AmneziaWG" / "awg.exe").string());
    fs::remove(welt.programme() / "AmneziaWG" / "awg.exe");
    EXPECT_EQ(programm_finden("awg.exe"), (w6432 / "AmneziaWG" / "awg.exe").string());
    welt.env.setzen("ProgramW6432", std::nullopt);
    EXPECT_EQ(programm_finden("awg.exe"), std::nullopt);
    // amneziawg.exe was not removed from its folder, so only the missing variable can hide it.
    welt.env.setzen("ProgramFiles", std::nullopt);
    EXPECT_EQ(programm_finden("amneziawg.exe"), std::nullopt);
}
