#include "update/installation.hpp"

#include "grundlagen/powershell.hpp"
#include "grundlagen/utf8.hpp"
#include "http/http.hpp"
#include "plattform/dateistrom.hpp"
#include "plattform/plattform.hpp"

#include <array>
#include <sodium.h>
#include <vector>

Ergebnis<std::string> download_ordner() {
    std::string basis = plattform::ordner_lokal().value_or(plattform::ordner_temp());
    std::string ordner = plattform::pfad_verbinden(basis, "veltovpn");
    if (auto r = plattform::ordner_anlegen(ordner); !r) return r.als_fehler();
    return ordner;
}

Ergebnis<std::string> datei_pruefsumme(const std::string& pfad, std::uint64_t grenze) {
    auto datei = plattform::Dateistrom::oeffnen(pfad);
    if (!datei) return datei.als_fehler();
    crypto_hash_sha256_state zustand;
    crypto_hash_sha256_init(&zustand);
    std::vector<std::uint8_t> puffer(65'536);
    std::uint64_t gesamt = 0;
    for (;;) {
        auto n = datei->lesen(puffer);
        if (!n) return n.als_fehler();
        if (*n == 0) break;
        gesamt += *n;
        if (gesamt > grenze) return fehler("Datei zu groß");
        crypto_hash_sha256_update(&zustand, puffer.data(), *n);
    }
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
    crypto_hash_sha256_final(&zustand, digest.data());
    std::string hex(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

bool pruefsumme_gleich(std::string_view berechnet, std::string_view erwartet) {
    if (berechnet.size() != erwartet.size()) return false;
    for (size_t i = 0; i < erwartet.size(); ++i) {
        char c = erwartet[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != berechnet[i]) return false;
    }
    return true;
}

std::string pfad_fuer_powershell(std::string_view pfad) {
    return hochkommas_verdoppeln(grundlagen::utf8_ersetzen(pfad));
}

std::string powershell_befehl(std::string_view installer,
                              const std::optional<std::string>& programm, bool wieder_verbinden) {
    std::string neustart =
        "Start-Process -FilePath '" + pfad_fuer_powershell(programm.value_or("")) + "'";
    if (wieder_verbinden) neustart += " -ArgumentList '--verbinden'";
    return "Start-Sleep -Seconds 1; Start-Process -FilePath '" + pfad_fuer_powershell(installer) +
           "' -ArgumentList '/S' -Verb RunAs -Wait; " + neustart;
}

Ergebnis<void> herunterladen(http::Client& client, const std::string& url, const std::string& ziel,
                             std::uint64_t grenze) {
    std::optional<plattform::Dateistrom> datei;
    std::optional<Fehler> fehlschlag;
    auto kopf = [&](long status) {
        if (status < 200 || status > 299) {
            fehlschlag = fehler("Download fehlgeschlagen");
            return false;
        }
        auto d = plattform::Dateistrom::erstellen(ziel);
        if (!d) {
            fehlschlag = d.als_fehler();
            return false;
        }
        datei.emplace(std::move(*d));
        return true;
    };
    auto senke = [&](std::string_view stueck) {
        auto bytes = std::as_bytes(std::span(stueck.data(), stueck.size()));
        while (!bytes.empty()) {
            auto n = datei->schreiben(
                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
            if (!n || *n == 0) {
                fehlschlag = fehler("Download abgebrochen");
                return false;
            }
            bytes = bytes.subspan(*n);
        }
        return true;
    };
    // No limit of its own: the client's 600 seconds apply to the whole download.
    http::Anfrage anfrage;
    anfrage.url = url;
    anfrage.max_koerper = static_cast<std::size_t>(grenze);
    anfrage.abschneiden = true;
    http::Antwort a = client.senden(anfrage, kopf, senke);
    if (fehlschlag) return *fehlschlag;
    if (a.ausgang == http::Ausgang::NichtGesendet) return fehler("Download fehlgeschlagen");
    if (a.ausgang != http::Ausgang::Vollstaendig || !datei) return fehler("Download abgebrochen");
    if (auto r = datei->schliessen(); !r) return fehler("Download abgebrochen");
    return {};
}

Ergebnis<void> geprueft_herunterladen(http::Client& client, const std::string& url,
                                      const std::string& ziel, std::string_view sha256,
                                      std::uint64_t grenze) {
    const std::string teil = ziel + ".neu";
    auto laden_und_pruefen = [&]() -> Ergebnis<void> {
        if (auto r = herunterladen(client, url, teil, grenze); !r) return r;
        auto digest = datei_pruefsumme(teil, grenze);
        if (!digest) return digest.als_fehler();
        if (!pruefsumme_gleich(*digest, sha256))
            return fehler("Prüfsumme des Updates stimmt nicht – Update verworfen");
        return plattform::datei_ersetzen(teil, ziel);
    };
    auto r = laden_und_pruefen();
    // Every handle on the file is closed by now, so the removal also works on Windows.
    if (!r) (void)plattform::datei_loeschen(teil);
    return r;
}
