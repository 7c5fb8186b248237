#pragma once
// The AmneziaWG simulator's shared state: one folder named by VELTO_SIM, holding what the stand-in
// programs did and the switches tests set. Written by the programs:
//   installiert         the installed tunnel's name; removing it drops the tunnel
//   tunnel.conf         byte-for-byte copy of the configuration handed to the install
//   tunnel.modus        the POSIX modes (decimal) of that file and its folder at install time
//   aufrufe.log         every call of every stand-in: program and arguments, tab-separated
// Switches:
//   <programm>.fehler   exit code 1, the file's text on standard error (may be empty)
//   <programm>.stockt   sleep that many seconds first (a decimal number)
//   zustand             sc.exe's state of the tunnel service: RUNNING, START_PENDING, STOPPED
//   handshake           awg.exe: age in seconds, "keiner" (0), "zukunft", or any text as is
//   zaehler             awg.exe: "empfangen gesendet"
//   nur_interface       awg.exe prints the interface line alone
// Written in plain C++17 so the Windows build can use the same stand-ins.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace sim {

namespace fs = std::filesystem;

inline fs::path ordner() {
    const char* wert = std::getenv("VELTO_SIM");
    if (!wert || !*wert) {
        std::cerr << "VELTO_SIM ist nicht gesetzt\n";
        std::exit(2);
    }
    return fs::path(wert);
}

inline std::optional<std::string> lesen(const fs::path& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void schreiben(const fs::path& pfad, const std::string& text) {
    std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
    f << text;
}

inline std::string ohne_zeilenende(std::string t) {
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' '))
        t.pop_back();
    return t;
}

inline std::optional<std::string> schalter(const std::string& name) {
    auto t = lesen(ordner() / name);
    if (!t) return std::nullopt;
    return *t;
}

// Logs the call, then applies the program's stall and failure switches (which may end it).
inline void beginnen(const std::string& programm, int argc, char** argv) {
    {
        std::ofstream log(ordner() / "aufrufe.log", std::ios::binary | std::ios::app);
        log << programm;
        for (int i = 1; i < argc; ++i)
            log << '\t' << argv[i];
        log << '\n';
    }
    if (auto stockt = schalter(programm + ".stockt")) {
        std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(stockt->c_str())));
    }
    if (auto fehler = schalter(programm + ".fehler")) {
        std::cerr << *fehler;
        std::cerr.flush();
        std::exit(1);
    }
}

// The value of a "Key = value" line of the copied configuration.
inline std::string config_wert(const std::string& config, const std::string& schluessel) {
    std::istringstream s(config);
    std::string zeile;
    std::string anfang = schluessel + " = ";
    while (std::getline(s, zeile)) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (zeile.rfind(anfang, 0) == 0) return zeile.substr(anfang.size());
    }
    return "";
}

} // namespace sim
