/*
 * Fetches the offered installer into the download folder and starts a detached PowerShell on it,
 * each step running only after the one before succeeded.
 */
#include "update/uebergabe.hpp"

#include "grundlagen/powershell.hpp"
#include "plattform/plattform.hpp"
#include "update/client.hpp"
#include "update/installation.hpp"

Ergebnis<void> installer_uebergeben(const UpdateAngebot& angebot, bool wieder_verbinden,
                                    const Einstellungen& e,
                                    const std::function<void(std::string)>& status) {
    const Datei& windows = angebot.manifest.windows;
    auto ordner = download_ordner();
    if (!ordner) return ordner.als_fehler();
    std::string ziel = plattform::pfad_verbinden(*ordner, windows.datei);

    auto client = update_client(e);
    if (!client) return fehler("Download fehlgeschlagen");
    // Nothing is inserted between base and file name, so e.download_basis must bring its own
    // trailing separator.
    if (auto r =
            geprueft_herunterladen(*client, e.download_basis + windows.datei, ziel, windows.sha256);
        !r)
        return r;

    // Sent once the file has passed its check but before the start, so a failed start still
    // follows this text.
    status("Starte die Installation …");
    std::string befehl = powershell_befehl(ziel, plattform::programm_pfad(), wieder_verbinden);
    if (auto r = plattform::prozess_abloesen("powershell.exe", powershell_argumente(befehl)); !r) {
        return fehler("Die Installation konnte nicht gestartet werden");
    }
    return {};
}
