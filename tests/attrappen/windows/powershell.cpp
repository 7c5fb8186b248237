// Stand-in for powershell.exe: records its arguments as the C runtime split them, each in
// UTF-8 and ended by a NUL byte, in the file named by VELTO_POWERSHELL_PROTOKOLL, and the
// command line exactly as it arrived in that name plus ".zeile". Both are written under a
// temporary name and renamed, so a reader never sees half of them. Ends with the code in
// VELTO_POWERSHELL_CODE (0 when unset).
#include <windows.h>
// after windows.h
#include "plattform/plattform.hpp"
#include "plattform/windows/breit.hpp"

#include <string>

namespace {
bool ablegen(const std::string& ziel, const std::string& inhalt) {
    const std::string neu = ziel + ".neu";
    return plattform::datei_schreiben(neu, inhalt) && plattform::datei_ersetzen(neu, ziel);
}
} // namespace

int wmain(int argc, wchar_t** argv) {
    auto ziel = plattform::umgebung("VELTO_POWERSHELL_PROTOKOLL");
    if (!ziel || ziel->empty()) return 2;
    std::string args;
    for (int i = 1; i < argc; ++i) {
        args += plattform::win::schmal_ersetzen(argv[i]);
        args += '\0';
    }
    // The line first: a reader waits for the arguments' file.
    if (!ablegen(*ziel + ".zeile", plattform::win::schmal_ersetzen(GetCommandLineW()))) return 2;
    if (!ablegen(*ziel, args)) return 2;
    auto code = plattform::umgebung("VELTO_POWERSHELL_CODE");
    return code && !code->empty() ? std::stoi(*code) : 0;
}
