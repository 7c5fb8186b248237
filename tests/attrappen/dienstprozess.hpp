#pragma once
// The real service binary started with --dienst in the foreground, for tests and benchmarks.

#include "ipc/verbindung.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

class Dienstprozess {
  public:
    // `sofort`: start without waiting for the port (a second instance that must find it taken).
    explicit Dienstprozess(std::filesystem::path programm, bool sofort = false)
        : programm_(std::move(programm)) {
        if (sofort) starten();
    }
    ~Dienstprozess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // Starts the service and waits until it listens on the fixed port itself. Other builds on
    // the same machine may run their own service there; then it waits for the port to be free,
    // so a test never talks to someone else's service.
    bool bereit() {
        auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < ende) {
            if (pid_ <= 0) {
                if (plattform::tcp_verbinden("127.0.0.1", 47391, 500)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    continue;
                }
                starten();
            }
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1; // the port was taken in between
                continue;
            }
            if (lauscht_selbst() && anfrage_senden(Anfrage{Anfrage::Status{}}).ok()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The exit code once the process has ended, waiting at most `frist`.
    std::optional<int> ende(std::chrono::milliseconds frist) {
        auto bis = std::chrono::steady_clock::now() + frist;
        while (std::chrono::steady_clock::now() < bis) {
            int st = 0;
            if (::waitpid(pid_, &st, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }
    std::optional<int> beenden() {
        ::kill(pid_, SIGTERM);
        return ende(std::chrono::seconds(30));
    }

    pid_t pid() const { return pid_; }

  private:
    void starten() {
        std::string pfad = programm_.string();
        char* argv[] = {pfad.data(), const_cast<char*>("--dienst"), nullptr};
        if (posix_spawn(&pid_, pfad.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
    }

    // Whether the listening socket on 127.0.0.1:47391 is one of this process's descriptors.
    bool lauscht_selbst() const {
        std::ifstream tcp("/proc/net/tcp");
        std::string zeile, inode;
        std::getline(tcp, zeile);
        while (std::getline(tcp, zeile)) {
            std::istringstream felder(zeile);
            std::string nr, lokal, fern, zustand, f;
            felder >> nr >> lokal >> fern >> zustand;
            for (int i = 0; i < 5; ++i)
                felder >> f;
            felder >> inode;
            if (lokal == "0100007F:B91F" && zustand == "0A") break;
            inode.clear();
        }
        if (inode.empty()) return false;
        std::error_code fehler;
        auto ordner = std::filesystem::path("/proc") / std::to_string(pid_) / "fd";
        for (auto& e : std::filesystem::directory_iterator(ordner, fehler)) {
            if (std::filesystem::read_symlink(e.path(), fehler).string() ==
                "socket:[" + inode + "]")
                return true;
        }
        return false;
    }

    std::filesystem::path programm_;
    pid_t pid_ = -1;
};
