#pragma once
// A test's own AmneziaWG world: a temporary folder with the simulator's state, ProgramData,
// ProgramFiles/AmneziaWG holding the stand-in client, and PATH starting with the stand-ins
// (sc.exe). Set up in the test process's environment and restored afterwards.

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A file that is missing or unreadable gives an empty text, the same as an empty file.
inline std::string datei_text(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void datei_setzen(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << text;
}

// Sets environment variables for the lifetime of the object.
class Umgebung {
  public:
    void setzen(const std::string& name, const std::optional<std::string>& wert) {
        // Only the first call for a name saves the old value. If PATH is "a" and is set to "b",
        // then to "c", the destructor still brings back "a". A stored nullopt means that the
        // variable was unset before.
        if (!alt_.count(name)) {
            const char* w = ::getenv(name.c_str());
            alt_[name] = w ? std::optional<std::string>(w) : std::nullopt;
        }
        if (wert) {
            ::setenv(name.c_str(), wert->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    ~Umgebung() {
        for (auto& [name, wert] : alt_) {
            if (wert) {
                ::setenv(name.c_str(), wert->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> alt_;
};

class Simwelt {
  public:
    static fs::path bau() { return fs::path(VELTOVPN_BUILD); }
    static fs::path attrappen() { return bau() / "attrappen"; }

    Simwelt() {
        std::string muster = (fs::temp_directory_path() / "velto-sim-XXXXXX").string();
        // mkdtemp writes the final name over the six X in place, so it needs a mutable buffer.
        wurzel_ = ::mkdtemp(muster.data());
        fs::create_directories(sim());
        fs::create_directories(programmdaten());
        fs::create_directories(programme() / "AmneziaWG");
        for (const char* p : {"amneziawg.exe", "awg.exe"})
            fs::create_symlink(attrappen() / p, programme() / "AmneziaWG" / p);
        std::string pfad = attrappen().string() + ":" + bau().string();
        if (const char* alt = ::getenv("PATH")) pfad += std::string(":") + alt;
        env.setzen("PATH", pfad);
        env.setzen("VELTO_SIM", sim().string());
        env.setzen("ProgramData", programmdaten().string());
        env.setzen("ProgramFiles", programme().string());
        // Removed so that an inherited value cannot lead outside this tree.
        env.setzen("ProgramW6432", std::nullopt);
    }
    // The tree goes first; env restores the variables afterwards, when the members are destroyed.
    // The error code keeps a failed removal from throwing out of the destructor.
    ~Simwelt() {
        std::error_code f;
        fs::remove_all(wurzel_, f);
    }
    Simwelt(const Simwelt&) = delete;
    Simwelt& operator=(const Simwelt&) = delete;

    fs::path wurzel() const { return wurzel_; }
    fs::path sim() const { return wurzel_ / "sim"; }
    fs::path programmdaten() const { return wurzel_ / "ProgramData"; }
    fs::path programme() const { return wurzel_ / "Programme"; }
    // The constructor creates only ProgramData, not the VeltoVPN folder in it.
    fs::path config_datei() const { return programmdaten() / "VeltoVPN" / "VeltoVPN.conf"; }

    // A switch of the simulator; std::nullopt removes it.
    void schalter(const std::string& name, const std::optional<std::string>& wert) {
        std::error_code f;
        if (wert) {
            datei_setzen(sim() / name, *wert);
        } else {
            fs::remove(sim() / name, f);
        }
    }

    // The calls of the stand-in programs so far, one line each: program and arguments,
    // tab-separated.
    std::vector<std::string> aufrufe() const {
        std::vector<std::string> zeilen;
        // Before the first call there is no log, which gives an empty list.
        std::istringstream s(datei_text(sim() / "aufrufe.log"));
        for (std::string z; std::getline(s, z);)
            zeilen.push_back(z);
        return zeilen;
    }
    // Counts the calls whose line begins with `anfang`. The log grows over the object's whole
    // life, so a test of one step compares the counts before and after it.
    size_t anzahl(const std::string& anfang) const {
        size_t n = 0;
        for (auto& z : aufrufe())
            if (z.rfind(anfang, 0) == 0) ++n;
        return n;
    }
    bool installiert() const { return fs::exists(sim() / "installiert"); }

    Umgebung env;

  private:
    fs::path wurzel_;
};

// Prefixes for anzahl(): INSTALL stops before the file argument and so matches an install of
// whatever path, while UNINSTALL includes the tunnel's name.
inline const char* const INSTALL = "amneziawg\t/installtunnelservice";
inline const char* const UNINSTALL = "amneziawg\t/uninstalltunnelservice\tVeltoVPN";
