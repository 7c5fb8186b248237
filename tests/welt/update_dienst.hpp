#pragma once
// The update service of the local world: the signed version description and the downloads.
//
//     Welt welt;
//     UpdateDienst update(welt);          // GET /vpn/v1/version, GET /veltovpn/download/FILE
//     welt.starten();
//     Einstellungen e = update.einstellungen();   // update_url, download_basis, test key
//     update.setzen({.version = "0.2.4"});
//
// The manifest is signed with the world's test key; its private half exists only here.

#include "einstellungen/einstellungen.hpp"
#include "welt/welt.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace welt {

// The public half of the world's update key (base64), the one test builds trust.
extern const char* const UPDATE_TEST_SCHLUESSEL;

enum class Signatur : std::uint8_t {
    Richtig,
    MitLeerraum,       // the right one with spaces and a line feed around it
    Falsch,            // well-formed, but over other bytes
    ManifestGeaendert, // right for the text before one byte of it was changed
    KeinBase64,
};

enum class Download : std::uint8_t {
    Installer, // the small installer file
    NichtDa,   // 404
    Abbruch,   // the head promises the whole file, the connection closes half-way
    Gross,     // `gross_bytes` generated on the fly, never held in memory
};

struct UpdateSchalter {
    std::string version = "0.2.6";
    int status = 200; // of the version reply; the client must not care
    Signatur signatur = Signatur::Richtig;
    std::string windows_datei = "veltovpn-setup-0.2.6.exe";
    std::string linux_datei = "veltovpn-0.2.6.AppImage";
    Download download = Download::Installer;
    std::uint64_t gross_bytes = 209'715'200;
    // The digest the manifest names: absent means the true one of what is served.
    std::optional<std::string> sha256;
    bool sha256_gross = false; // the true digest, written in upper case
};

class UpdateDienst {
  public:
    explicit UpdateDienst(Welt& welt);

    void setzen(UpdateSchalter schalter);
    // The world's settings plus the update URL, the download base and the test key.
    Einstellungen einstellungen() const;

    // What the installer download serves, and its digest (lower-case hex).
    static const std::string& installer();
    static std::string pruefsumme(std::string_view bytes);
    // The digest of the generated body of `bytes` length (computed by streaming).
    static std::string gross_pruefsumme(std::uint64_t bytes);
    // Byte `i` of the generated body.
    static std::uint8_t gross_byte(std::uint64_t i);

    struct Zustand;

  private:
    Welt& welt_;
    std::shared_ptr<Zustand> zustand_;
};

} // namespace welt
