// The whole sign-in with a real browser: headless chromium opens the world's /authorize and
// follows its redirect to the loopback callback. The job runs as its starter runs it (mit_fertig).
#include "kanal/fertig_meldung.hpp"
#include "konto/anmeldung.hpp"
#include "konto/anmeldung_werte.hpp"
#include "plattform/plattform.hpp"
#include "welt/welt.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Takes what is waiting and stops at the first empty receive. It doesn't wait for more, so it is
// called after mit_fertig has returned.
std::vector<Nachricht> alle(Empfaenger& e) {
    std::vector<Nachricht> aus;
    while (auto n = e.empfangen())
        aus.push_back(std::move(*n));
    return aus;
}

// A file that can't be opened gives an empty text, so a missing page shows up as a failed search
// in the test.
std::string lesen(const std::string& pfad) {
    std::ifstream f(pfad);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Gives each test a running world without TLS, a fresh temporary folder and a BROWSER variable
// pointing to the chromium script. The second variable names the file in which the loaded page is
// expected.
class BrowserAnmeldung : public ::testing::Test {
  protected:
    void SetUp() override {
        welt::proxy_variablen_entfernen();
        welt::veltoid_einrichten(welt_);
        welt_.starten();
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char vorlage[] = "/tmp/veltovpn-browser-XXXXXX";
        ordner_ = mkdtemp(vorlage);
        seite_ = ordner_ + "/seite.html";
        setenv("BROWSER", VELTOVPN_QUELLEN "/tests/attrappen/browser/chromium_browser", 1);
        setenv("VELTOVPN_BROWSER_SEITE", seite_.c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process; left set, it would reach later tests.
        unsetenv("BROWSER");
        unsetenv("VELTOVPN_BROWSER_SEITE");
        std::filesystem::remove_all(ordner_);
    }
    // The browser writes the page once it has loaded it; the job may end a moment before.
    std::string browserseite() {
        // Up to 300 waits of 50 ms, about 15 seconds, then reads whatever is there.
        for (int i = 0; i < 300 && !plattform::existiert(seite_); ++i)
            std::this_thread::sleep_for(50ms);
        return lesen(seite_);
    }

    welt::Welt welt_{welt::Optionen{.tls = false}};
    std::string ordner_, seite_;
};

TEST_F(BrowserAnmeldung, ErfolgUeberDieLoopbackUmleitung) {
    auto [sender, empfaenger] = kanal();
    AnmeldeUmgebung u = AnmeldeUmgebung::standard(welt_.einstellungen());
    u.wartegrenze = 60s;
    // The body returns what anmelden hands back, so mit_fertig keeps it alive until Fertig has
    // been sent.
    mit_fertig(sender, [&] { return anmelden(sender, u); });
    auto n = alle(empfaenger);
    // Must stop the test on failure, since both elements are indexed below.
    ASSERT_EQ(n.size(), 2u);
    auto* angemeldet = std::get_if<Nachricht::Angemeldet>(&n[0].inhalt);
    ASSERT_NE(angemeldet, nullptr);
    EXPECT_EQ(angemeldet->name, "Erika Mustermann");
    EXPECT_FALSE(angemeldet->refresh_token.empty());
    EXPECT_TRUE(std::holds_alternative<Nachricht::Fertig>(n[1].inhalt));
    {
        // The world's token list is read under its lock, held only for this block.
        std::lock_guard l(welt_.sperre());
        EXPECT_TRUE(welt_.refresh_tokens.count(angemeldet->refresh_token));
    }
    auto seite = browserseite();
    EXPECT_NE(seite.find("<h1 style=\"font-weight:600\">Angemeldet</h1>"), std::string::npos)
        << seite;
}

TEST_F(BrowserAnmeldung, FalscherStateZeigtDieFehlerseite) {
    auto [sender, empfaenger] = kanal();
    AnmeldeUmgebung u = AnmeldeUmgebung::standard(welt_.einstellungen());
    u.wartegrenze = 60s;
    // The browser is sent off with a state the job did not make; the world sends it back.
    u.url_oeffnen = [](const std::string& url) {
        std::string falsch = url;
        // Skips the seven characters of "&state=" to reach the first one of the value. Swapping it
        // for A or B always changes it and keeps the length.
        auto pos = falsch.find("&state=") + 7;
        falsch[pos] = falsch[pos] == 'A' ? 'B' : 'A';
        return plattform::url_oeffnen(falsch);
    };
    mit_fertig(sender, [&] { return anmelden(sender, u); });
    auto n = alle(empfaenger);
    ASSERT_EQ(n.size(), 2u);
    auto* f = std::get_if<Nachricht::Fehler>(&n[0].inhalt);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->text, "Anmeldung abgebrochen");
    EXPECT_TRUE(std::holds_alternative<Nachricht::Fertig>(n[1].inhalt));
    auto seite = browserseite();
    EXPECT_NE(seite.find("Anmeldung fehlgeschlagen"), std::string::npos) << seite;
    // The world never saw a token request: the wrong state ends the sign-in before the code is
    // exchanged.
    EXPECT_FALSE(welt_.letzte("/oauth/token"));
}

} // namespace
