// Stand-in of amneziawg.exe: /installtunnelservice FILE, /uninstalltunnelservice NAME.
#include "simulator.hpp"

int main(int argc, char** argv) {
    sim::beginnen("amneziawg", argc, argv);
    auto ordner = sim::ordner();
    std::string befehl = argc > 1 ? argv[1] : "";
    if (befehl == "/installtunnelservice" && argc == 3) {
        sim::fs::path datei(argv[2]);
        auto inhalt = sim::lesen(datei);
        if (!inhalt) {
            std::cerr << "Konfigurationsdatei nicht lesbar: " << argv[2] << "\n";
            return 1;
        }
        sim::schreiben(ordner / "tunnel.conf", *inhalt);
        // The rights the file and its folder had while the client read them (POSIX modes).
        std::error_code fehler;
        // Decimal text: mode 0600 is written as 384 and 0700 as 448. The mask drops the set-id and
        // sticky bits.
        auto modus = [&](const sim::fs::path& p) {
            return std::to_string(static_cast<unsigned>(sim::fs::status(p, fehler).permissions()) &
                                  0777);
        };
        sim::schreiben(ordner / "tunnel.modus",
                       modus(datei) + " " + modus(datei.parent_path()) + "\n");
        // Written last, so whoever finds this marker also finds the configuration and the modes.
        // The name is the file name without its extension: VeltoVPN.conf installs VeltoVPN. A
        // second install replaces the first name.
        sim::schreiben(ordner / "installiert", datei.stem().string());
        return 0;
    }
    if (befehl == "/uninstalltunnelservice" && argc == 3) {
        auto name = sim::lesen(ordner / "installiert");
        // The name must match exactly. Only the marker goes; tunnel.conf and tunnel.modus stay
        // readable after the uninstall.
        if (name && *name == argv[2]) {
            std::error_code fehler;
            sim::fs::remove(ordner / "installiert", fehler);
            return 0;
        }
        std::cerr << "Tunnel nicht installiert\n";
        return 1;
    }
    std::cerr << "Unbekannter Aufruf\n";
    return 1;
}
