#include "update/installation.hpp"

#include "grundlagen/powershell.hpp"
#include "http/http.hpp"
#include "plattform/dateistrom.hpp"
#include "plattform/plattform.hpp"

Ergebnis<std::string> download_ordner() {
    std::string basis = plattform::ordner_lokal().value_or(plattform::ordner_temp());
    std::string ordner = plattform::pfad_verbinden(basis, "veltovpn");
    if (auto r = plattform::ordner_anlegen(ordner); !r) return r.als_fehler();
    return ordner;
}

std::string powershell_befehl(std::string_view installer,
                              const std::optional<std::string>& programm, bool wieder_verbinden) {
    const std::string programm_pfad = programm.value_or("");
    return "Start-Sleep -Seconds 1; " +
           start_process({.pfad = installer, .argument = "/S", .erhoeht_abwarten = true}) + "; " +
           start_process(
               {.pfad = programm_pfad, .argument = wieder_verbinden ? "--verbinden" : ""});
}

Ergebnis<std::string> herunterladen(http::Client& client, const std::string& url,
                                    const std::string& ziel, std::uint64_t grenze) {
    std::optional<plattform::Dateistrom> datei;
    // The body is cut at the same bound, so the digest never sees a byte past it.
    Pruefsumme pruefsumme(grenze);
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
        std::span bytes(reinterpret_cast<const std::uint8_t*>(stueck.data()), stueck.size());
        while (!bytes.empty()) {
            auto n = datei->schreiben(bytes);
            if (!n || *n == 0) {
                fehlschlag = fehler("Download abgebrochen");
                return false;
            }
            // Hashed as it goes to the file, so the file is never read back: the digest is that
            // of exactly the bytes the file took.
            if (auto r = pruefsumme.aufnehmen(bytes.first(*n)); !r) {
                fehlschlag = r.als_fehler();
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
    return pruefsumme.hex();
}

Ergebnis<void> geprueft_herunterladen(http::Client& client, const std::string& url,
                                      const std::string& ziel, std::string_view sha256,
                                      std::uint64_t grenze) {
    const std::string teil = ziel + ".neu";
    auto laden_und_pruefen = [&]() -> Ergebnis<void> {
        auto digest = herunterladen(client, url, teil, grenze);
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
