#pragma once
// The update service of the local world over HTTPS, a download folder below a path with an
// apostrophe, and the stand-in powershell.exe first on PATH (on Windows the recorder the Windows
// test build puts into attrappen/powershell/, with the local application data folder pointed
// at the test's folder).

#include "plattform/plattform.hpp"
#include "testordner.hpp"
#include "welt/update_dienst.hpp"
#include "welt/welt.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "windows/module/lokale_daten.hpp"
#else
#include <stdlib.h>
#endif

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
        ordner = testordner_anlegen("velto_update_");
        daten = pfad(ordner, {"O'Neil", "AppData", "Local"});
        protokoll = pfad(ordner, {"powershell.args"});
        welt::umgebung_setzen("VELTO_POWERSHELL_PROTOKOLL", protokoll.c_str());
#ifdef _WIN32
        ASSERT_TRUE(plattform::ordner_anlegen(daten));
        umleitung_ = std::make_unique<LokaleDatenUmleitung>(daten);
        static const std::string suchpfad =
            pfad(*plattform::elternordner(*plattform::programm_pfad()),
                 {"attrappen", "powershell"}) +
            ";" + plattform::umgebung("PATH").value_or("");
#else
        welt::umgebung_setzen("XDG_DATA_HOME", daten.c_str());
        static const std::string suchpfad =
            std::string(VELTOVPN_QUELLEN "/tests/attrappen/powershell:") + getenv("PATH");
#endif
        welt::umgebung_setzen("PATH", suchpfad.c_str());
    }
    void TearDown() override {
#ifdef _WIN32
        umleitung_.reset();
#endif
        plattform::ordner_entfernen(ordner);
    }

    // The folder the updater downloads into: its own below the local application data.
    std::string download_ordner() const {
        return pfad(daten, {"veltovpn"});
    }
    std::string installer_pfad() const {
        return pfad(daten, {"veltovpn", "veltovpn-setup-0.2.6.exe"});
    }

    // The arguments the stand-in powershell.exe was started with; waits a while for the detached
    // program to write them.
    std::vector<std::string>
    powershell_argumente(std::chrono::milliseconds warten = std::chrono::seconds(5)) const {
        // Read until it succeeds: under Wine a file just renamed into place can refuse a reader
        // for a moment.
        auto ende = std::chrono::steady_clock::now() + warten;
        auto inhalt = plattform::datei_lesen(protokoll);
        while (!inhalt && std::chrono::steady_clock::now() < ende) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            inhalt = plattform::datei_lesen(protokoll);
        }
        std::vector<std::string> args;
        if (!inhalt) return args;
        std::string_view rest = *inhalt;
        while (!rest.empty()) {
            auto nul = rest.find('\0');
            args.emplace_back(rest.substr(0, nul));
            rest.remove_prefix(nul == std::string_view::npos ? rest.size() : nul + 1);
        }
        return args;
    }

    static std::string pfad(std::string basis, std::initializer_list<const char*> teile) {
        for (const char* t : teile)
            basis = plattform::pfad_verbinden(basis, t);
        return basis;
    }

  private:
#ifdef _WIN32
    std::unique_ptr<LokaleDatenUmleitung> umleitung_;
#endif
};
