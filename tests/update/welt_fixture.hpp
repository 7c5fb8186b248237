#pragma once
// The update service of the local world over HTTPS, a download folder below a path with an
// apostrophe, and the fake powershell.exe first on PATH.

#include "plattform/plattform.hpp"
#include "welt/update_dienst.hpp"
#include "welt/welt.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class UpdateWelt : public ::testing::Test {
  protected:
    welt::Welt w{{.tls = true}};
    welt::UpdateDienst dienst{w};
    Einstellungen e;
    std::string ordner; // everything the test writes
    std::string daten;  // stands for the local application data folder
    std::string protokoll;

    void SetUp() override {
        welt::proxy_variablen_entfernen();
        w.starten();
        e = dienst.einstellungen();
        char muster[] = "/tmp/velto_update_XXXXXX";
        ordner = mkdtemp(muster);
        daten = ordner + "/O'Neil/AppData/Local";
        protokoll = ordner + "/powershell.args";
        setenv("XDG_DATA_HOME", daten.c_str(), 1);
        setenv("VELTO_POWERSHELL_PROTOKOLL", protokoll.c_str(), 1);
        static const std::string pfad =
            std::string(VELTOVPN_QUELLEN "/tests/update/fakes:") + getenv("PATH");
        setenv("PATH", pfad.c_str(), 1);
    }
    void TearDown() override { plattform::ordner_entfernen(ordner); }

    std::string installer_pfad() const { return daten + "/veltovpn/" + "veltovpn-setup-0.2.6.exe"; }

    // The arguments the fake powershell.exe was started with; waits a while for the detached
    // program to write them.
    std::vector<std::string>
    powershell_argumente(std::chrono::milliseconds warten = std::chrono::seconds(5)) const {
        auto ende = std::chrono::steady_clock::now() + warten;
        while (!plattform::existiert(protokoll) && std::chrono::steady_clock::now() < ende) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::vector<std::string> args;
        auto inhalt = plattform::datei_lesen(protokoll);
        if (!inhalt) return args;
        std::string_view rest = *inhalt;
        while (!rest.empty()) {
            auto nul = rest.find('\0');
            args.emplace_back(rest.substr(0, nul));
            rest.remove_prefix(nul == std::string_view::npos ? rest.size() : nul + 1);
        }
        return args;
    }
};
