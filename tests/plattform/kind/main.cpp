// build/plattform_kind: the program that the process tests of both sides start, beside the test
// program. The first argument says what it does:
//   argumente ...  each further argument as hex of its UTF-8 bytes, one a line, so the parent sees
//                  exactly what arrived (on Windows: what the C runtime split)
//   code N         ends with exit code N
//   viel N         N bytes to standard output ('a') and to standard error ('e'), alternating in
//                  small pieces, so a parent reading one pipe after the other would stall
//   eingabe        reads standard input: "leer" when it ends at once, else "daten"
//   schlafen MS    sleeps, then ends with 0
//   datei PFAD     creates the file (the detached start's sign of life)
//   enkel MS       starts itself as "spaet MS" sharing its outputs, prints "los", sleeps, ends with
//   0 spaet MS       sleeps, then prints "spaet"
#include "grundlagen/befehlszeile.hpp"
#include "plattform/plattform.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h
#include "plattform/windows/breit.hpp"
#else
#include <spawn.h>
extern char** environ;
#endif

namespace {

void schreiben(std::FILE* f, const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), f);
    std::fflush(f);
}

void schlafen(const std::string& ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::strtoul(ms.c_str(), nullptr, 10)));
}

// Starts this program again with the arguments; it inherits standard input and both outputs.
bool selbst_starten(const std::vector<std::string>& argumente) {
    auto selbst = plattform::programm_pfad();
    if (!selbst) return false;
#if defined(_WIN32)
    auto zeile = plattform::win::breit(grundlagen::befehlszeile_bauen(*selbst, argumente));
    if (!zeile) return false;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
        SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, zeile->data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
#else
    std::vector<char*> argv{selbst->data()};
    std::vector<std::string> kopie = argumente;
    for (auto& a : kopie)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return ::posix_spawn(&pid, selbst->c_str(), nullptr, nullptr, argv.data(), environ) == 0;
#endif
}

int ausfuehren(const std::vector<std::string>& a) {
    const std::string was = a.empty() ? "" : a[0];
    const std::string wert = a.size() > 1 ? a[1] : "";
    if (was == "argumente") {
        for (size_t i = 1; i < a.size(); ++i) {
            std::string hex;
            char zwei[3];
            for (unsigned char c : a[i]) {
                std::snprintf(zwei, sizeof zwei, "%02x", c);
                hex += zwei;
            }
            schreiben(stdout, hex + "\n");
        }
        return 0;
    }
    if (was == "code" && a.size() > 1)
        return static_cast<int>(std::strtoul(wert.c_str(), nullptr, 10));
    if (was == "viel" && a.size() > 1) {
        const unsigned long n = std::strtoul(wert.c_str(), nullptr, 10);
        const std::string stueck(4096, 'a'), stueck_fehler(4096, 'e');
        for (unsigned long i = 0; i < n; i += 4096) {
            schreiben(stdout, stueck);
            schreiben(stderr, stueck_fehler);
        }
        return 0;
    }
    if (was == "eingabe") {
        bool leer = std::fgetc(stdin) == EOF && std::feof(stdin);
        schreiben(stdout, leer ? "leer" : "daten");
        return 0;
    }
    if (was == "schlafen" && a.size() > 1) {
        schlafen(wert);
        return 0;
    }
    if (was == "datei" && a.size() > 1) return plattform::datei_schreiben(wert, "") ? 0 : 1;
    if (was == "enkel" && a.size() > 1) {
        if (!selbst_starten({"spaet", wert})) return 98;
        schreiben(stdout, "los\n");
        schlafen(wert);
        return 0;
    }
    if (was == "spaet" && a.size() > 1) {
        schlafen(wert);
        schreiben(stdout, "spaet\n");
        return 0;
    }
    return 99;
}

// The arguments after the program's name as UTF-8, converted as the program's entry does it:
// erstes_argument of the pair (argv[i - 1], argv[i]) is argv[i].
std::vector<std::string> argumente(int argc, plattform::Argumentzeichen** argv) {
    std::vector<std::string> a;
    for (int i = 1; i < argc; ++i)
        a.push_back(plattform::erstes_argument(2, argv + i - 1).value_or("<ungueltig>"));
    return a;
}

} // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
    // Bytes as they are: no CR before a line feed.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return ausfuehren(argumente(argc, argv));
}
#else
int main(int argc, char** argv) {
    return ausfuehren(argumente(argc, argv));
}
#endif
