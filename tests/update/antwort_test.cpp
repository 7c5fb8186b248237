/*
 * Checks how update_antwort_pruefen turns a server reply into an offer, no offer or a failure
 * text. A key pair made here signs the manifests, antwort() packs manifest and signature into the
 * reply, and pruefen() judges it with the matching public key against version 0.2.5. The manifest
 * travels as a string inside the JSON, so the signature covers its exact bytes and not its
 * meaning. The failure texts tell apart a reply or manifest that cannot be used, a signature that
 * cannot be read, one that does not match, and an unusable key.
 */
#include "datensaetze/json.hpp"
#include "kodierung/base64.hpp"
#include "update/antwort.hpp"
#include "update/signatur.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

namespace {

std::string b64(std::string_view bytes) {
    return base64_standard(bytes);
}

struct Schluesselpaar {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    Schluesselpaar() {
        // The first byte is 7 and the other 31 are zero. A fixed seed gives the same keys in each
        // run, and Ed25519 signatures are deterministic, so a failing case can be repeated
        // exactly.
        unsigned char seed[32] = {7};
        crypto_sign_seed_keypair(pk, sk, seed);
    }
    // 32 bytes become 44 characters, the last of them a single "=".
    std::string oeffentlich() const { return b64({reinterpret_cast<const char*>(pk), 32}); }
    // Signs the bytes exactly as given. The 64 bytes become 88 characters ending in "==", which
    // the case with missing padding relies on.
    std::string signatur(std::string_view text) const {
        unsigned char sig[64];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.data()),
                             text.size(), sk);
        return b64({reinterpret_cast<const char*>(sig), 64});
    }
};

std::string manifest_text(const std::string& version, const std::string& windows = "w.exe",
                          const std::string& linux = "l.AppImage") {
    // The arguments are pasted in without escaping, so they must hold no quotes or backslashes.
    return R"({"version":")" + version + R"(","neu":["Neu"],"linux":{"datei":")" + linux +
           R"(","sha256":"00"},"windows":{"datei":")" + windows + R"(","sha256":"11"}})";
}

std::string antwort(const std::string& manifest, const std::string& sig) {
    // The manifest is itself JSON full of quotes, so json::text_anhaengen has to supply both the
    // outer quotes and the escapes. The result starts with "{", which lets tests cut it off with
    // substr(1) and put other members in front.
    std::string aus = "{\"manifest\":";
    json::text_anhaengen(aus, manifest);
    aus += ",\"sig\":";
    json::text_anhaengen(aus, sig);
    return aus + "}";
}

const Schluesselpaar paar;

Ergebnis<std::optional<UpdateAngebot>> pruefen(const std::string& body) {
    return update_antwort_pruefen(body, paar.oeffentlich(), "0.2.5");
}

std::string fehler_von(const std::string& body) {
    // "(ok)" means only that the reply was accepted; it also stands for a reply without an offer.
    auto r = pruefen(body);
    return r ? "(ok)" : r.fehler();
}

} // namespace

TEST(UpdateAntwort, NeuereSigniertVersionWirdAngeboten) {
    std::string m = manifest_text("0.2.6");
    std::string sig = paar.signatur(m) + "\n";
    // The unknown member "x" in front must not disturb the reading.
    auto r = pruefen(R"({"x":1,)" + antwort(m, sig).substr(1));
    ASSERT_TRUE(r) << r.fehler();
    ASSERT_TRUE(r->has_value());
    EXPECT_EQ((*r)->manifest.version, "0.2.6");
    EXPECT_EQ((*r)->manifest.neu, std::vector<std::string>{"Neu"});
    EXPECT_EQ((*r)->manifest_text, m);
    EXPECT_EQ((*r)->sig, sig); // kept untrimmed
}

TEST(UpdateAntwort, GleicheOderAeltereVersionOhneAngebot) {
    // A fourth part of zero and the prefix "V-" do not make 0.2.5 newer than itself.
    for (const char* v : {"0.2.5", "0.2.5.0", "V-0.2.5", "0.2.4"}) {
        std::string m = manifest_text(v);
        auto r = pruefen(antwort(m, paar.signatur(m)));
        // Having nothing newer is a success with an empty optional, not a failure.
        ASSERT_TRUE(r) << v;
        EXPECT_FALSE(r->has_value()) << v;
    }
}

TEST(UpdateAntwort, SignaturMitLeerraumRundherumStimmt) {
    std::string m = manifest_text("0.3");
    // The last three are Unicode spaces (no-break, em and ideographic), so trimming ASCII white
    // space alone would not be enough.
    for (const char* rand : {" ", "\n", "\t\r\n ", "\u00a0", "\u2003", "\u3000"}) {
        std::string sig = std::string(rand) + paar.signatur(m) + rand;
        EXPECT_EQ(fehler_von(antwort(m, sig)), "(ok)") << rand;
    }
}

TEST(UpdateAntwort, LetzterVonZweiGleichenSchluesselnZaehlt) {
    std::string m = manifest_text("0.2.6");
    // The first pair is unusable, so the reply can pass only if the later members replace the
    // earlier ones.
    std::string body =
        R"({"manifest":"kaputt","sig":"x",)" + antwort(m, paar.signatur(m)).substr(1);
    EXPECT_EQ(fehler_von(body), "(ok)");
}

TEST(UpdateAntwort, Ablehnungen) {
    std::string m = manifest_text("0.2.6");
    std::string sig = paar.signatur(m);
    std::string geaendert = m;
    geaendert.insert(1, " "); // white space inside the signed text counts too
    std::string sig_byte_falsch = sig;
    // One base64 letter is swapped for another, so the text still decodes to 64 bytes and only the
    // signature check can fail.
    sig_byte_falsch[5] = sig_byte_falsch[5] == 'A' ? 'B' : 'A';
    // 63 bytes give 84 characters without padding: valid base64, but one byte short of a
    // signature.
    std::string zu_kurz = b64(std::string(63, 'x'));
    struct Fall {
        std::string body;
        const char* fehler;
    };
    // The first group lacks an object, a member or the right type. The second holds signatures
    // that do not decode to 64 bytes; a space in the middle counts there, since only the ends are
    // trimmed. The third decodes well but does not match the text.
    const Fall faelle[] = {
        {"", "Update-Angaben ungültig"},
        {"nicht json", "Update-Angaben ungültig"},
        {"[1]", "Update-Angaben ungültig"},
        {R"({"sig":")" + sig + "\"}", "Update-Angaben ungültig"},
        {R"({"manifest":")" + std::string("x") + "\"}", "Update-Angaben ungültig"},
        {R"({"manifest":{},"sig":")" + sig + "\"}", "Update-Angaben ungültig"},
        {R"({"manifest":"x","sig":null})", "Update-Angaben ungültig"},
        {antwort(m, "kein base64!"), "Signatur ungültig"},
        {antwort(m, sig.substr(0, sig.size() - 2)), "Signatur ungültig"}, // padding missing
        {antwort(m, zu_kurz), "Signatur ungültig"},
        {antwort(m, sig.substr(0, 40) + " " + sig.substr(40)), "Signatur ungültig"},
        {antwort(geaendert, sig), "Update-Signatur stimmt nicht – Update verworfen"},
        {antwort(m, sig_byte_falsch), "Update-Signatur stimmt nicht – Update verworfen"},
        {antwort(m, b64(std::string(64, '\0'))), "Update-Signatur stimmt nicht – Update verworfen"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(fehler_von(f.body), f.fehler) << f.body;
}

TEST(UpdateAntwort, SigniertAberUngueltigeAngaben) {
    struct Fall {
        std::string manifest;
    };
    // Each manifest is signed correctly, so the refusal must come from its contents. A file name
    // may carry no folder, no drive colon and may not be empty.
    const Fall faelle[] = {
        {manifest_text("0.2.6", "../setup.exe")},
        {manifest_text("0.2.6", "C:setup.exe")},
        {manifest_text("0.2.6", "w.exe", "a/b")}, // a bad Linux name rejects the whole offer
        {manifest_text("0.2.6", "")},
        {R"({"version":"0.2.6","neu":null,"linux":["a","b"],"windows":["c","d"]})"},
        {R"({"version":"0.2.6","version":"0.2.7","linux":["a","b"],"windows":["c","d"]})"},
        {"kein json"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(fehler_von(antwort(f.manifest, paar.signatur(f.manifest))),
                  "Update-Angaben ungültig")
            << f.manifest;
    }
}

TEST(UpdateAntwort, FremderOderKaputterSchluessel) {
    std::string m = manifest_text("0.2.6");
    std::string body = antwort(m, paar.signatur(m));
    unsigned char anderer[32], sk[64];
    // A sound key that did not sign this text is reported as a mismatch, not as an unreadable key.
    crypto_sign_keypair(anderer, sk);
    EXPECT_EQ(
        update_antwort_pruefen(body, b64({reinterpret_cast<char*>(anderer), 32}), "0.2.5").fehler(),
        "Update-Signatur stimmt nicht – Update verworfen");

    std::string kein_punkt(32, '\0');
    kein_punkt[0] = 2;                                                // y = 2 has no x on the curve
    // This encodes y = 1. It lies on the curve but has small order, so a test for being on the
    // curve would not be enough to refuse it.
    std::string klein = std::string(1, '\1') + std::string(31, '\0'); // the neutral element
    // "kurz" decodes to 3 bytes and the second key to 31; the last one loses its "=" by keeping 43
    // of 44 characters.
    for (const std::string& s : {std::string("kurz"), b64(std::string(31, 'a')), b64(kein_punkt),
                                 b64(klein), paar.oeffentlich().substr(0, 43)}) {
        EXPECT_EQ(update_antwort_pruefen(body, s, "0.2.5").fehler(), "Schlüssel") << s;
    }
}

// The update check reads base64 by the one strict rule: anything after the value (past the
// white space trimmed from a signature) makes key or signature unreadable.
TEST(Signatur, AnhangNachDemBase64IstUngueltig) {
    std::string m = manifest_text("0.2.6");
    // "A" is a base64 letter and "=" the padding sign, yet neither may follow a value that is
    // already complete.
    for (const char* anhang : {"x", "A", "=", "!"}) {
        EXPECT_EQ(update_antwort_pruefen(antwort(m, paar.signatur(m)), paar.oeffentlich() + anhang,
                                         "0.2.5")
                      .fehler(),
                  "Schlüssel")
            << anhang;
        EXPECT_EQ(fehler_von(antwort(m, paar.signatur(m) + anhang)), "Signatur ungültig") << anhang;
    }
    EXPECT_TRUE(pruefen(antwort(m, paar.signatur(m) + " \n")));
}

TEST(Signatur, PlatzhalterSchluesselIstGueltigerPunkt) {
    // suchen_test.cpp uses this same key and expects a mismatch, which it can get only if the key
    // itself is readable.
    EXPECT_TRUE(schluessel_lesen("O2onvM62pC1io6jQKm8Nc2UyFXcd4kOmOsBIoYtZ2ik="));
}
