// Stand-in for powershell.exe under Wine: records its arguments as the C runtime split them,
// each as UTF-8 ended by a NUL byte, in the file named by VELTO_POWERSHELL_PROTOKOLL (the same
// form as the Linux stand-in). Written under a temporary name and renamed, so a reader never
// sees half of it.
#include "plattform/plattform.hpp"
#include "plattform/windows/breit.hpp"

#include <string>

int wmain(int argc, wchar_t** argv) {
    auto ziel = plattform::umgebung("VELTO_POWERSHELL_PROTOKOLL");
    if (!ziel) return 2;
    std::string inhalt;
    for (int i = 1; i < argc; ++i) {
        inhalt += plattform::win::schmal(argv[i]).value_or("<kein UTF-16>");
        inhalt += '\0';
    }
    std::string neu = *ziel + ".neu";
    if (!plattform::datei_schreiben(neu, inhalt)) return 1;
    return plattform::datei_ersetzen(neu, *ziel) ? 0 : 1;
}
