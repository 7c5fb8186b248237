#include "update/suchen.hpp"
#include "update/update_jobkoerper.hpp"
#include "welt_fixture.hpp"
#include "zaehlkontext.hpp"

#include <atomic>
#include <gtest/gtest.h>

namespace {

// Drains the channel in sending order. The sender is still alive when the tests call this, so the
// loop relies on empfangen() returning nothing for an empty channel instead of waiting.
std::vector<Nachricht> alle(Empfaenger& e) {
    std::vector<Nachricht> aus;
    while (auto n = e.empfangen())
        aus.push_back(std::move(*n));
    return aus;
}

struct Kindausgang {
    // Stays -1 when the program could not be run, so a failed start cannot pass for the expected 0
    // or 3.
    int code = -1;
    std::string ausgabe;
};

// build/update_kind, beside the test program.
std::string kind_pfad() {
#ifdef _WIN32
    const char* name = "update_kind.exe";
#else
    const char* name = "update_kind";
#endif
    return plattform::pfad_verbinden(*plattform::elternordner(*plattform::programm_pfad()), name);
}

Kindausgang kind_starten(const std::vector<std::string>& args) {
    Kindausgang k;
    if (auto aus = plattform::prozess_ausfuehren(kind_pfad(), args)) {
        k.code = aus->code;
        k.ausgabe = aus->ausgabe;
    } else {
        k.ausgabe = aus.fehler();
    }
    return k;
}

} // namespace

class UpdateJobs : public UpdateWelt {
  protected:
    std::pair<Sender, Empfaenger> k = kanal();
    std::shared_ptr<Zaehlkontext> kontext = std::make_shared<Zaehlkontext>();

    // The switches go in first because the service builds its manifest from them on each request.
    // A failed search is recorded as a test failure, and the caller goes on with an empty offer.
    UpdateAngebot angebot(welt::UpdateSchalter s = {}) {
        dienst.setzen(s);
        auto r = update_suchen(e);
        EXPECT_TRUE(r && r->has_value());
        return r && r->has_value() ? **r : UpdateAngebot{};
    }

    Kindausgang kind(const UpdateAngebot& a, bool wieder_verbinden) {
        return kind_starten(
            {e.download_basis, e.test_ca, wieder_verbinden ? "1" : "0", a.manifest_text, a.sig});
    }
};

TEST_F(UpdateJobs, PruefenMeldetAngebotUndZeichnetNeu) {
    update_pruefen(k.first, kontext, e);
    auto n = alle(k.second);
    ASSERT_EQ(n.size(), 1u);
    auto* v = std::get_if<Nachricht::UpdateVerfuegbar>(&n[0].inhalt);
    ASSERT_TRUE(v && v->angebot);
    EXPECT_EQ(v->angebot->manifest.version, "0.2.6");
    EXPECT_EQ(kontext->sofort, 1);
}

TEST_F(UpdateJobs, PruefenOhneNeuereVersionMeldetNichts) {
    dienst.setzen({.version = "0.2.5"});
    update_pruefen(k.first, kontext, e);
    auto n = alle(k.second);
    ASSERT_EQ(n.size(), 1u);
    auto* v = std::get_if<Nachricht::UpdateVerfuegbar>(&n[0].inhalt);
    ASSERT_TRUE(v);
    // Finding nothing newer is still reported, as a message with an empty offer; the failures in
    // the next test send no message.
    EXPECT_FALSE(v->angebot);
    EXPECT_EQ(kontext->sofort, 1);
}

TEST_F(UpdateJobs, PruefenEndetBeiFehlernStill) {
    dienst.setzen({.signatur = welt::Signatur::Falsch});
    update_pruefen(k.first, kontext, e);
    update_pruefen(k.first, kontext, w.abbruch_einstellungen());
    // Both runs share the channel and the counters, so these two checks cover the wrong signature
    // and the aborted request together.
    EXPECT_TRUE(alle(k.second).empty());
    EXPECT_EQ(kontext->sofort + kontext->spaeter, 0);
}

TEST_F(UpdateJobs, PruefenNachGeschlossenemFensterLaeuftDurch) {
    auto [sender, empfaenger] = kanal();
    { auto weg = std::move(empfaenger); }
    // The receiver was destroyed with the inner block, so the message has nowhere to go; the job
    // must still reach its call on the context.
    update_pruefen(sender, kontext, e);
    EXPECT_EQ(kontext->sofort, 1);
}

TEST_F(UpdateJobs, InstallierenFehlerSetztStatuszeileZurueck) {
    auto a = angebot({.download = welt::Download::NichtDa});
    update_installieren(k.first, a, false, e);
    auto n = alle(k.second);
    ASSERT_EQ(n.size(), 2u);
    auto* f = std::get_if<Nachricht::Fehler>(&n[0].inhalt);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text, "Download fehlgeschlagen");
    auto* s = std::get_if<Nachricht::UpdateStatus>(&n[1].inhalt);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->text);
}

TEST_F(UpdateJobs, InstallierenOhnePowershellDreiNachrichten) {
    auto a = angebot();
    // Set only after the offer was fetched. SetUp() restores the search path for the next test
    // from a static it computed once.
    welt::umgebung_setzen("PATH", "/nonexistent");
    update_installieren(k.first, a, false, e);
    auto n = alle(k.second);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(std::get<Nachricht::UpdateStatus>(n[0].inhalt).text, "Starte die Installation …");
    EXPECT_EQ(std::get<Nachricht::Fehler>(n[1].inhalt).text,
              "Die Installation konnte nicht gestartet werden");
    EXPECT_FALSE(std::get<Nachricht::UpdateStatus>(n[2].inhalt).text);
}

TEST_F(UpdateJobs, UebergabeBeendetDenProzessMitNull) {
    std::string installer = installer_pfad();
    // Inside a single-quoted PowerShell string an apostrophe is written twice, so the path through
    // the O'Neil folder must appear that way in the command.
    installer.replace(installer.find("O'Neil"), 6, "O''Neil");
    for (bool wieder_verbinden : {false, true}) {
        // Without this the second round would read the arguments recorded in the first one.
        plattform::datei_loeschen(protokoll);
        auto ausgang = kind(angebot(), wieder_verbinden);
        EXPECT_EQ(ausgang.code, 0) << ausgang.ausgabe;
        auto args = powershell_argumente();
        ASSERT_EQ(args.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 4),
                  (std::vector<std::string>{"-NoProfile", "-WindowStyle", "Hidden", "-Command"}));
        EXPECT_EQ(args[4], "Start-Sleep -Seconds 1; Start-Process -FilePath '" + installer +
                               "' -ArgumentList '/S' -Verb RunAs -Wait; Start-Process -FilePath '" +
                               kind_pfad() + "'" +
                               (wieder_verbinden ? " -ArgumentList '--verbinden'" : ""));
    }
}

TEST_F(UpdateJobs, KindMitFalscherPruefsummeStartetNichts) {
    // 64 hex digits are a well-formed digest, so the mismatch shows up only when the download is
    // compared with it.
    auto ausgang = kind(angebot({.sha256 = std::string(64, 'a')}), false);
    EXPECT_EQ(ausgang.code, 3);
    EXPECT_EQ(ausgang.ausgabe, "Fehler: Prüfsumme des Updates stimmt nicht – Update verworfen\n"
                               "UpdateStatus: -\n");
    // Showing that nothing was started means waiting out the whole time, hence 300 ms instead of
    // the default five seconds.
    EXPECT_TRUE(powershell_argumente(std::chrono::milliseconds(300)).empty());
}
