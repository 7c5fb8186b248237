// The switches of the command line and the service installation through sc.exe.
#include "main/befehle.hpp"

#include "dienst/dienstmodus.hpp"
#include "einstellungen/einstellungen.hpp"
#include "gui/fenster_start.hpp"
#include "main/ausgabe.hpp"
#include "plattform/plattform.hpp"
#include "tunnel_windows/amneziawg.hpp"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {
// sc.exe's output is never looked at; only "create" decides on its exit code.
bool sc(const std::vector<std::string>& argumente) {
    auto r = plattform::prozess_ausfuehren("sc.exe", argumente);
    return r.ok() && r->code == 0;
}

void warten(std::chrono::seconds s) {
    std::this_thread::sleep_for(s);
}
} // namespace

void version_ausgeben() {
    standardausgabe(std::string("VeltoVPN ") + VERSION + "\n");
}

void aufraeumen() {
    tunnel_abbauen();
}

void deinstallieren() {
    tunnel_abbauen();
    sc({"stop", DIENST_NAME});
    warten(std::chrono::seconds(2));
    sc({"delete", DIENST_NAME});
    // An empty ProgramData would name a folder below the current directory: left alone.
    if (!programmdaten().empty()) plattform::ordner_entfernen(dienst_ordner());
}

void dienst_installieren() {
    auto pfad = plattform::programm_pfad();
    if (!pfad) return;
    std::string befehl = "\"" + *pfad + "\" --dienst";
    sc({"stop", DIENST_NAME});
    sc({"delete", DIENST_NAME});
    warten(std::chrono::seconds(1));
    if (!sc({"create", DIENST_NAME, "binPath=", befehl, "start=", "auto",
             "DisplayName=", DIENST_ANZEIGENAME}))
        return;
    sc({"description", DIENST_NAME, DIENST_BESCHREIBUNG});
    sc({"start", DIENST_NAME});
}

int befehl_ausfuehren(std::optional<std::string_view> erstes) {
    // Whole-argument matches only: no prefixes, no values, no other case.
    std::string_view a = erstes.value_or("");
    if (a == "--version") {
        version_ausgeben();
    } else if (a == "--aufraeumen") {
        aufraeumen();
    } else if (a == "--deinstallieren") {
        deinstallieren();
    } else if (a == "--dienst-installieren") {
        dienst_installieren();
    } else if (a == "--dienst") {
        // Returns with an error only in the foreground, when the port is not ours.
        if (auto r = dienst_starten(); !r) {
            fehlerausgabe(r.fehler() + "\n");
            return 1;
        }
    } else {
        fenster_starten(a == "--verbinden");
    }
    return 0;
}
