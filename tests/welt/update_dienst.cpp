// The update service of the local world.
#include "welt/update_dienst.hpp"

#include "datensaetze/json.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <sodium.h>

namespace welt {

// Test key only: the seed of its private half lives here and nowhere else; its public half is
// tests/welt/update_schluessel.txt, which the scripts' builds against the world read as well.
const char* const UPDATE_TEST_SCHLUESSEL = VELTOVPN_WELT_UPDATE_SCHLUESSEL;

namespace {

constexpr const char* TEST_SAAT = "tSpn5k3raqUjPlZMg85SMu46NCMIRPfHnXLsxeRdsaY=";

// The length libsodium gives includes a terminating zero, which it also writes; pop_back() removes
// it so that only the encoded text remains.
std::string base64(std::string_view bytes) {
    std::string aus(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(aus.data(), aus.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    aus.pop_back();
    return aus;
}

// Derives the key pair from the fixed seed on each call, so the same text gets the same Ed25519
// signature in every run. sodium_init() returns 1 when the library is already set up, so only a
// negative value is a failure, answered with an empty signature.
std::string signieren(std::string_view text) {
    if (sodium_init() < 0) return {};
    unsigned char saat[32], pk[32], sk[64], sig[64];
    size_t n = 0;
    sodium_base642bin(saat, sizeof saat, TEST_SAAT, std::strlen(TEST_SAAT), nullptr, &n, nullptr,
                      sodium_base64_VARIANT_ORIGINAL);
    crypto_sign_seed_keypair(pk, sk, saat);
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.data()),
                         text.size(), sk);
    sodium_memzero(sk, sizeof sk);
    return base64({reinterpret_cast<const char*>(sig), sizeof sig});
}

std::string hex(const unsigned char* bytes, size_t n) {
    // Two digits per byte plus the terminating zero that libsodium writes and pop_back() drops.
    std::string aus(n * 2 + 1, '\0');
    sodium_bin2hex(aus.data(), aus.size(), bytes, n);
    aus.pop_back();
    return aus;
}

} // namespace

// Shared by the service object and its two route handlers. The lock guards the switches: handlers
// copy them under it and build the reply from the copy, so one reply never mixes two settings.
struct UpdateDienst::Zustand {
    std::mutex sperre;
    UpdateSchalter schalter;

    // An explicit sha256 wins, even over sha256_gross. Otherwise the digest follows the body:
    // generated for Gross, the installer for the rest. With NichtDa and Abbruch the manifest thus
    // stays correct and only the download fails.
    std::string served_pruefsumme(const UpdateSchalter& s) {
        if (s.sha256) return *s.sha256;
        std::string d = s.download == Download::Gross ? gross_pruefsumme(s.gross_bytes)
                                                      : pruefsumme(installer());
        if (s.sha256_gross) std::transform(d.begin(), d.end(), d.begin(), ::toupper);
        return d;
    }
};

// Built on first use and kept until the program ends, so the content provider below can read from
// it after its handler has returned.
const std::string& UpdateDienst::installer() {
    static const std::string inhalt = [] {
        std::string s;
        for (int i = 0; i < 2000; ++i)
            s += "VeltoVPN-Installer 0.2.6 Zeile " + std::to_string(i) + "\n";
        return s;
    }();
    return inhalt;
}

std::string UpdateDienst::pruefsumme(std::string_view bytes) {
    unsigned char d[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(d, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return hex(d, sizeof d);
}

namespace {
// The generated body repeats a block whose length is prime, so no read size lines up with it.
constexpr std::size_t MUSTER_LAENGE = 65'521;

// A xorshift generator with a fixed start value fills the block: the bytes look irregular but are
// the same in each run, which keeps digests reproducible.
const std::string& muster() {
    static const std::string m = [] {
        std::string t(MUSTER_LAENGE, '\0');
        std::uint32_t x = 0x9E3779B9;
        for (char& c : t) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x >> 24);
        }
        return t;
    }();
    return m;
}

// Writes n bytes of the repeated block, starting at position ab of the body. Only the first piece
// can begin inside the block. With ab = 65,520 and n = 3 it copies the block's last byte, then
// starts over and copies its first two.
void gross_fuellen(std::uint64_t ab, char* ziel, size_t n) {
    const std::string& m = muster();
    size_t pos = static_cast<size_t>(ab % MUSTER_LAENGE);
    while (n > 0) {
        size_t k = std::min(n, MUSTER_LAENGE - pos);
        std::memcpy(ziel, m.data() + pos, k);
        ziel += k;
        n -= k;
        pos = 0;
    }
}
} // namespace

// Uses the same mapping as gross_fuellen(), so a single position can be checked without generating
// the body: byte 65,521 equals byte 0.
std::uint8_t UpdateDienst::gross_byte(std::uint64_t i) {
    return static_cast<std::uint8_t>(muster()[static_cast<size_t>(i % MUSTER_LAENGE)]);
}

// Results are kept by length, because the default of 209,715,200 bytes takes 3,200 rounds and each
// version request asks for the digest. The lock is held while computing, so simultaneous requests
// for one length hash it once.
std::string UpdateDienst::gross_pruefsumme(std::uint64_t bytes) {
    static std::mutex sperre;
    static std::map<std::uint64_t, std::string> schon;
    std::lock_guard l(sperre);
    if (auto it = schon.find(bytes); it != schon.end()) return it->second;
    crypto_hash_sha256_state z;
    crypto_hash_sha256_init(&z);
    std::array<char, 65536> puffer;
    for (std::uint64_t ab = 0; ab < bytes; ab += puffer.size()) {
        // The last round may be short: for 70,000 bytes the second one starts at 65,536 and hashes
        // 4,464. A length of 0 skips the loop and gives the digest of empty input.
        size_t n = static_cast<size_t>(std::min<std::uint64_t>(puffer.size(), bytes - ab));
        gross_fuellen(ab, puffer.data(), n);
        crypto_hash_sha256_update(&z, reinterpret_cast<unsigned char*>(puffer.data()), n);
    }
    unsigned char d[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&z, d);
    return schon[bytes] = hex(d, sizeof d);
}

UpdateDienst::UpdateDienst(Welt& welt) : welt_(welt), zustand_(std::make_shared<Zustand>()) {
    // The handlers hold the state itself rather than this object, so they stay valid when the
    // service is destroyed before the world, as happens in the fixture.
    auto z = zustand_;
    welt.route("GET", "/vpn/v1/version", "GET /vpn/v1/version",
               [z](const httplib::Request&, httplib::Response& res) {
                   UpdateSchalter s;
                   {
                       std::lock_guard l(z->sperre);
                       s = z->schalter;
                   }
                   // Done after the lock is released, since hashing the large body takes time and
                   // would hold up setzen().
                   std::string pruef = z->served_pruefsumme(s);
                   std::string manifest = "{\"version\": ";
                   json::text_anhaengen(manifest, s.version);
                   manifest += ", \"neu\": [\"Schnellere Verbindung\", \"Fehler behoben\"], "
                               "\"linux\": {\"datei\": ";
                   json::text_anhaengen(manifest, s.linux_datei);
                   manifest += ", \"sha256\": ";
                   // Hashed from the file name; only the Windows entry carries the digest of the
                   // served body and reacts to the sha256 switches.
                   json::text_anhaengen(manifest, pruefsumme(s.linux_datei));
                   manifest += "}, \"windows\": {\"datei\": ";
                   json::text_anhaengen(manifest, s.windows_datei);
                   manifest += ", \"sha256\": ";
                   json::text_anhaengen(manifest, pruef);
                   manifest += "}}";

                   std::string sig = signieren(manifest);
                   switch (s.signatur) {
                   case Signatur::Richtig:
                       break;
                   case Signatur::MitLeerraum:
                       sig = "  " + sig + "\n";
                       break;
                   case Signatur::Falsch:
                       // A genuine signature by the right key, but over the manifest with one more
                       // space. Length and encoding are correct, so only the verification itself
                       // can reject it.
                       sig = signieren(manifest + " ");
                       break;
                   case Signatur::ManifestGeaendert:
                       // The space goes behind the opening brace, where JSON ignores it. The
                       // content stays the same and only the signature shows the change.
                       manifest.insert(1, " ");
                       break;
                   case Signatur::KeinBase64:
                       sig = "nicht*base64";
                       break;
                   }
                   // The manifest travels as a JSON string, not as a nested object, so unescaping
                   // it gives back exactly the bytes that were signed.
                   std::string body = "{\"manifest\":";
                   json::text_anhaengen(body, manifest);
                   body += ",\"sig\":";
                   json::text_anhaengen(body, sig);
                   body += "}";
                   res.status = s.status;
                   res.set_content(body, "application/json");
               });

    welt.route("GET", "/veltovpn/download/(.+)", "GET /veltovpn/download",
               [z](const httplib::Request& req, httplib::Response& res) {
                   UpdateSchalter s;
                   {
                       std::lock_guard l(z->sperre);
                       s = z->schalter;
                   }
                   // The route pattern takes any name, so all but the two currently set are turned
                   // into a 404. This changes the local copy only.
                   if (req.matches[1] != s.windows_datei && req.matches[1] != s.linux_datei) {
                       s.download = Download::NichtDa;
                   }
                   switch (s.download) {
                   case Download::Installer:
                       res.set_content(installer(), "application/octet-stream");
                       return;
                   case Download::NichtDa:
                       res.status = 404;
                       res.set_content("nicht gefunden", "text/plain");
                       return;
                   case Download::Abbruch:
                       res.set_content_provider(installer().size(), "application/octet-stream",
                                                [](size_t ab, size_t, httplib::DataSink& senke) {
                                                    const std::string& inhalt = installer();
                                                    // httplib calls the provider again with the offset
                                                    // moved on by what was written. The first call sends
                                                    // the first half, the next one starts at the middle
                                                    // and ends the transfer here.
                                                    if (ab >= inhalt.size() / 2)
                                                        return false; // closes the connection
                                                    senke.write(inhalt.data() + ab,
                                                                inhalt.size() / 2 - ab);
                                                    return true;
                                                });
                       return;
                   case Download::Gross:
                       // An empty body, matching the digest that gross_pruefsumme() gives for
                       // length 0.
                       if (s.gross_bytes == 0) {
                           res.set_content("", "application/octet-stream");
                           return;
                       }
                       res.set_content_provider(
                           s.gross_bytes, "application/octet-stream",
                           [](size_t ab, size_t laenge, httplib::DataSink& senke) {
                               // Each call sends at most 65,536 bytes and httplib comes back for
                               // the rest. The bytes depend on the offset alone, so the body
                               // matches gross_pruefsumme() however it is cut up.
                               std::array<char, 65536> puffer;
                               size_t n = std::min(laenge, puffer.size());
                               gross_fuellen(ab, puffer.data(), n);
                               return senke.write(puffer.data(), n);
                           });
                       return;
                   }
               });
}

// Replaces the whole set: a field the caller leaves out returns to its default instead of keeping
// its earlier value. Requests that already took their copy are not affected.
void UpdateDienst::setzen(UpdateSchalter schalter) {
    std::lock_guard l(zustand_->sperre);
    zustand_->schalter = std::move(schalter);
}

Einstellungen UpdateDienst::einstellungen() const {
    Einstellungen e = welt_.einstellungen();
    e.update_url = welt_.basis() + "/vpn/v1/version";
    e.download_basis = welt_.basis() + "/veltovpn/download/";
    e.update_schluessel = UPDATE_TEST_SCHLUESSEL;
    return e;
}

} // namespace welt
