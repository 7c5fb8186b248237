/*
 * Runs update_suchen over HTTP against the fixture's server. The tests set the reply through
 * dienst or replace it through w, and e holds the settings, including the key the signature is
 * checked with. A call ends in one of three ways: a failure text, success with an empty optional,
 * or success with an offer. Connection and certificate trouble share one text, while a reply that
 * arrives is judged by its body.
 */
#include "update/suchen.hpp"
#include "welt_fixture.hpp"

#include <gtest/gtest.h>

using welt::Signatur;
using welt::UpdateSchalter;

using UpdateSuche = UpdateWelt;

TEST_F(UpdateSuche, SigniertesNeueresAngebotBeiJedemStatus) {
    // The status code does not decide: a correctly signed body counts even with 404 or 500.
    for (int status : {200, 404, 500}) {
        dienst.setzen({.status = status});
        auto r = update_suchen(e);
        ASSERT_TRUE(r) << status << ": " << r.fehler();
        ASSERT_TRUE(r->has_value()) << status;
        EXPECT_EQ((*r)->manifest.version, "0.2.6");
        EXPECT_EQ((*r)->manifest.windows.datei, "veltovpn-setup-0.2.6.exe");
        EXPECT_EQ((*r)->manifest.neu.size(), 2u);
    }
    auto anfrage = w.letzte("/vpn/v1/version");
    ASSERT_TRUE(anfrage);
    EXPECT_EQ(anfrage->methode, "GET");
    // The request names the running version, not the one on offer.
    EXPECT_EQ(anfrage->kopfwert("User-Agent"), "VeltoVPN/0.2.5");
}

TEST_F(UpdateSuche, SchalterDerWelt) {
    struct Fall {
        const char* name;
        UpdateSchalter schalter;
        const char* ergebnis; // "Angebot", "kein Angebot" or the failure text
    };
    // Versions compare number by number: 0.2.10 is newer than 0.2.5 because 10 > 5, although it
    // sorts lower as text. Windows drops a trailing dot and reserves device names such as NUL even
    // with an extension, so those names are refused; the Linux name follows the same rule, as
    // "con" shows.
    const Fall faelle[] = {
        {"Leerraum um sig", {.signatur = Signatur::MitLeerraum}, "Angebot"},
        {"neuer 0.2.10", {.version = "0.2.10"}, "Angebot"},
        {"gleich", {.version = "0.2.5"}, "kein Angebot"},
        {"älter", {.version = "0.2.4"}, "kein Angebot"},
        {"falsche Signatur",
         {.signatur = Signatur::Falsch},
         "Update-Signatur stimmt nicht – Update verworfen"},
        {"Manifest geändert",
         {.signatur = Signatur::ManifestGeaendert},
         "Update-Signatur stimmt nicht – Update verworfen"},
        {"sig kein base64", {.signatur = Signatur::KeinBase64}, "Signatur ungültig"},
        {"Windows-Name mit ..", {.windows_datei = "../setup.exe"}, "Update-Angaben ungültig"},
        {"Windows-Name mit :", {.windows_datei = "C:setup.exe"}, "Update-Angaben ungültig"},
        {"Linux-Name mit /", {.linux_datei = "a/b"}, "Update-Angaben ungültig"},
        {"Windows-Name ..", {.windows_datei = ".."}, "Update-Angaben ungültig"},
        {"Windows-Name mit Punkt am Ende",
         {.windows_datei = "setup.exe."},
         "Update-Angaben ungültig"},
        {"Windows-Gerät NUL.exe", {.windows_datei = "NUL.exe"}, "Update-Angaben ungültig"},
        {"Linux-Gerät con", {.linux_datei = "con"}, "Update-Angaben ungültig"},
    };
    for (const auto& f : faelle) {
        dienst.setzen(f.schalter);
        auto r = update_suchen(e);
        // The failure has to be asked for first, since only a successful result holds an optional
        // to look into.
        std::string ist = !r ? r.fehler() : r->has_value() ? "Angebot" : "kein Angebot";
        EXPECT_EQ(ist, f.ergebnis) << f.name;
    }
}

TEST_F(UpdateSuche, FremderSchluesselVerwirft) {
    // This key is readable but belongs to someone else, so the signature fails; the next one is no
    // key at all and gets its own text.
    e.update_schluessel = "O2onvM62pC1io6jQKm8Nc2UyFXcd4kOmOsBIoYtZ2ik=";
    EXPECT_EQ(update_suchen(e).fehler(), "Update-Signatur stimmt nicht – Update verworfen");
    e.update_schluessel = "kein Schlüssel";
    EXPECT_EQ(update_suchen(e).fehler(), "Schlüssel");
}

TEST_F(UpdateSuche, KaputteAntworten) {
    struct Fall {
        welt::Ersatz ersatz;
        const char* fehler;
    };
    const Fall faelle[] = {
        {welt::Ersatz::kein_json(), "Update-Angaben ungültig"},
        {welt::Ersatz::leer(), "Update-Angaben ungültig"},
        {welt::Ersatz::antwort(200, R"({"manifest":1,"sig":"x"})"), "Update-Angaben ungültig"},
        {welt::Ersatz::abbruch(R"({"manifest":"{}","sig":"")" + std::string(200, 'A') + "\"}"),
         "Update-Angaben ungültig"},
        // Far beyond any real version description: not read.
        {welt::Ersatz::antwort(200, std::string(2 * 1024 * 1024, ' ') + "{}"),
         "Update-Angaben ungültig"},
    };
    for (const auto& f : faelle) {
        w.ersetzen("GET /vpn/v1/version", f.ersatz);
        // Only the first 40 characters name the case, as one of the bodies is over 2 MiB long.
        EXPECT_EQ(update_suchen(e).fehler(), f.fehler) << f.ersatz.koerper.substr(0, 40);
    }
}

TEST_F(UpdateSuche, ServerNichtErreichbar) {
    Einstellungen ab = w.abbruch_einstellungen();
    // With the right key in place, only the broken connection can cause the failure.
    ab.update_schluessel = e.update_schluessel;
    EXPECT_EQ(update_suchen(ab).fehler(), "Update-Server nicht erreichbar");
}

TEST(UpdateSucheTls, FremdeCaOderFremderNameNichtErreichbar) {
    // Each world has a single flaw, an unknown CA or a certificate for another name, and either
    // must end like a server that cannot be reached. The worlds are built by hand here because the
    // options differ per round.
    for (welt::Optionen o : {welt::Optionen{.tls = true, .fremde_ca = true},
                             welt::Optionen{.tls = true, .fremder_name = true}}) {
        welt::Welt w(o);
        welt::UpdateDienst dienst(w);
        w.starten();
        EXPECT_EQ(update_suchen(dienst.einstellungen()).fehler(), "Update-Server nicht erreichbar")
            << w.basis() << (o.fremde_ca ? " fremde CA" : " fremder Name");
    }
}
