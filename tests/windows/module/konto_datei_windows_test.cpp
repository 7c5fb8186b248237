// konto.json on Windows: in %APPDATA%\veltovpn, its secrets protected with DPAPI for the
// current user, unreadable as a whole once a protected value has been changed.
#include <windows.h>
// after windows.h
#include "konto/gesperrt_pruefen.hpp"
#include "konto/konto_datei.hpp"
#include "plattform/plattform.hpp"
#include "plattform/windows/besitz.hpp"
#include "plattform/windows/breit.hpp"

#include <aclapi.h>
#include <dpapi.h>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

// The test prefix's own %APPDATA%\veltovpn, emptied before and after each test.
class KontoDateiWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(appdata);
        plattform::ordner_entfernen(ordner());
    }
    void TearDown() override { plattform::ordner_entfernen(ordner()); }

    std::string ordner() const { return *appdata + "\\veltovpn"; }
    std::string pfad() const { return ordner() + "\\konto.json"; }
    std::string neu_pfad() const { return ordner() + "\\konto.neu"; }
    std::string inhalt() const {
        auto r = plattform::datei_lesen(pfad());
        return r ? *r : "<fehlt>";
    }

    const std::optional<std::string> appdata = plattform::umgebung("APPDATA");
};

Daten angemeldet() {
    Daten d;
    d.refresh_token = "geheimes-refresh-token-\xC3\xA4-123";
    d.name = "Erika M\xC3\xBCller";
    d.geraet =
        Geraet{"g-1",          "Ger\xC3\xA4t 1", "UHJpdmF0ZXItU2NobHVlc3NlbC0zMi1CeXRlcy0wMDA=",
               "cHViLWtleQ==", "10.64.0.2",      ""};
    d.server_id = "de-1";
    return d;
}

// The base64 text of the protected value that follows `schluessel` in the file.
std::string geschuetzter_wert(const std::string& text, const std::string& schluessel) {
    const std::string anfang = "\"" + schluessel + "\": \"geschuetzt:";
    auto a = text.find(anfang);
    if (a == std::string::npos) return {};
    a += anfang.size();
    return text.substr(a, text.find('"', a) - a);
}

std::string base64_lesen(const std::string& b64) {
    std::string roh(b64.size(), '\0');
    size_t laenge = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(roh.data()), roh.size(), b64.data(),
                          b64.size(), nullptr, &laenge, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        return {};
    }
    roh.resize(laenge);
    return roh;
}

std::string base64_schreiben(const std::string& roh) {
    std::string b64(sodium_base64_ENCODED_LEN(roh.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(b64.data(), b64.size(), reinterpret_cast<const unsigned char*>(roh.data()),
                      roh.size(), sodium_base64_VARIANT_ORIGINAL);
    b64.pop_back();
    return b64;
}

// Opens a protected blob with the system's own call, bypassing the program's code.
std::optional<std::string> dpapi_oeffnen(const std::string& blob) {
    DATA_BLOB ein{static_cast<DWORD>(blob.size()),
                  reinterpret_cast<BYTE*>(const_cast<char*>(blob.data()))};
    DATA_BLOB aus{};
    if (!CryptUnprotectData(&ein, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &aus)) {
        return std::nullopt;
    }
    plattform::win::Lokal<BYTE> ausgabe(aus.pbData);
    std::string klar(reinterpret_cast<char*>(aus.pbData), aus.cbData);
    SecureZeroMemory(aus.pbData, aus.cbData);
    return klar;
}

// No entry of the file's list lets everyone in. Wine keeps no stored list and derives one from
// the file's mode: Everyone would stand in it for a file that others may read.
void niemand_sonst_darf_lesen(const std::string& pfad) {
    auto w = plattform::win::breit(pfad);
    ASSERT_TRUE(w);
    PSECURITY_DESCRIPTOR sd = nullptr;
    PACL dacl = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(w->c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, &dacl, nullptr, &sd),
              DWORD{ERROR_SUCCESS});
    plattform::win::Lokal<void> deskriptor(sd);
    ASSERT_NE(dacl, nullptr);
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, i, &ace));
        EXPECT_FALSE(IsWellKnownSid(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, WinWorldSid));
    }
}

} // namespace

TEST_F(KontoDateiWindows, PfadUnterAppData) {
    EXPECT_EQ(konto_pfad(), pfad());
}

TEST_F(KontoDateiWindows, GeheimnisseMitDpapiGeschuetztUndZurueckGelesen) {
    ASSERT_GE(sodium_init(), 0);
    const Daten d = angemeldet();
    daten_speichern(d);
    const std::string text = inhalt();
    EXPECT_EQ(text.find("geheimes-refresh-token"), std::string::npos);
    EXPECT_EQ(text.find(d.geraet->private_key), std::string::npos);
    EXPECT_EQ(text.rfind("{\n  \"refresh_token\": \"geschuetzt:", 0), 0u) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos); // the same bytes as on Linux

    // What stands after "geschuetzt:" is a DPAPI blob of this user that holds the secret.
    EXPECT_EQ(dpapi_oeffnen(base64_lesen(geschuetzter_wert(text, "refresh_token"))),
              d.refresh_token);
    EXPECT_EQ(dpapi_oeffnen(base64_lesen(geschuetzter_wert(text, "private_key"))),
              d.geraet->private_key);

    EXPECT_EQ(daten_laden(), d);
    EXPECT_FALSE(plattform::existiert(ordner() + "\\konto.neu"));
    // The POSIX stand-in's key file has no part here.
    EXPECT_FALSE(plattform::existiert(ordner() + "\\konto.schluessel"));
}

TEST_F(KontoDateiWindows, VeraenderterGeschuetzterWertMachtDieDateiUnlesbar) {
    ASSERT_GE(sodium_init(), 0);
    for (const char* schluessel : {"refresh_token", "private_key"}) {
        daten_speichern(angemeldet());
        const std::string text = inhalt();
        const std::string wert = geschuetzter_wert(text, schluessel);
        ASSERT_FALSE(wert.empty()) << schluessel;
        // One byte of the blob's tail changed, the base64 still well-formed: the tail holds the
        // encrypted secret and its signature. (Wine's DPAPI leaves some header fields, the
        // master key's id among them, out of its check; Windows checks the whole blob.)
        const std::string blob = base64_lesen(wert);
        ASSERT_GT(blob.size(), 48u);
        for (size_t stelle = blob.size() - 48; stelle < blob.size(); ++stelle) {
            std::string b = blob;
            b[stelle] ^= 0x5a;
            std::string geaendert = text;
            geaendert.replace(geaendert.find(wert), wert.size(), base64_schreiben(b));
            ASSERT_TRUE(plattform::datei_schreiben(pfad(), geaendert));

            EXPECT_FALSE(daten_aus_text(geaendert)) << schluessel << " " << stelle;
            EXPECT_EQ(daten_laden(), Daten{}) << schluessel << " " << stelle;
            EXPECT_EQ(inhalt(), geaendert) << schluessel; // left as it is
        }
    }
}

TEST_F(KontoDateiWindows, KlartextEinerFruherenVersionWirdGelesenUndGeschuetztGespeichert) {
    ASSERT_TRUE(plattform::ordner_anlegen(ordner()));
    ASSERT_TRUE(plattform::datei_schreiben(
        pfad(), R"({"refresh_token": "rt-klar", "geraet": {"id": "g", "name": "G", )"
                R"("private_key": "pk-klar", "pubkey": "p", "ip": "10.0.0.2", "ip6": ""}})"));
    Daten d = daten_laden();
    ASSERT_EQ(d.refresh_token, "rt-klar");
    ASSERT_TRUE(d.geraet);
    EXPECT_EQ(d.geraet->private_key, "pk-klar");
    daten_speichern(d);
    EXPECT_EQ(inhalt().find("-klar"), std::string::npos);
    EXPECT_EQ(daten_laden(), d);
}

TEST_F(KontoDateiWindows, NiemandAusserDemBenutzerDarfLesen) {
    daten_speichern(angemeldet());
    niemand_sonst_darf_lesen(pfad());
}

// A konto.neu left behind, with the list its folder hands down, is removed and made anew:
// reused, it would keep that list, and konto.json would get it with the rename.
TEST_F(KontoDateiWindows, UebrigeKontoNeuWirdErsetztNichtWiederverwendet) {
    daten_speichern(angemeldet());
    ASSERT_TRUE(plattform::datei_schreiben(neu_pfad(), "Rest"));
    Daten d = angemeldet();
    d.server_id = "anderer";
    daten_speichern(d);
    EXPECT_EQ(daten_laden(), d);
    EXPECT_FALSE(plattform::existiert(neu_pfad()));
    niemand_sonst_darf_lesen(pfad());
}

TEST_F(KontoDateiWindows, OrdnerAnKontoNeuLaesstKontoJsonStehen) {
    daten_speichern(angemeldet());
    const std::string vorher = inhalt();
    ASSERT_TRUE(plattform::ordner_anlegen(neu_pfad()));
    daten_speichern(Daten{});
    EXPECT_EQ(inhalt(), vorher);
    EXPECT_EQ(daten_laden(), angemeldet());
    EXPECT_EQ(plattform::datei_angabe(neu_pfad()).art, plattform::Dateiart::Anderes);
}

// Another program holds konto.json open and shares no reading: the window starts signed out,
// and no save replaces the file or leaves its text beside it while that lasts. Once the file
// is free, the account reads again.
TEST_F(KontoDateiWindows, GesperrteDateiBleibtStehenBisSieFreiIst) {
    auto w = plattform::win::breit(pfad());
    ASSERT_TRUE(w);
    for (DWORD teilen : {DWORD{0}, DWORD{FILE_SHARE_DELETE}}) {
        SCOPED_TRACE(teilen);
        plattform::ordner_entfernen(ordner());
        daten_speichern(angemeldet());
        const std::string vorher = inhalt();
        {
            plattform::win::Handle halter(plattform::win::oder_null(
                CreateFileW(w->c_str(), GENERIC_READ, teilen, nullptr, OPEN_EXISTING, 0, nullptr)));
            ASSERT_TRUE(halter) << plattform::letzter_systemfehler();
            gesperrt_pruefen(ERROR_SHARING_VIOLATION);
        }
        EXPECT_EQ(inhalt(), vorher);
        EXPECT_EQ(daten_laden(), angemeldet());
    }
}
