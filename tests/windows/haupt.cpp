// Entry of the Windows test program: runs every case, or plays the child of the process tests
// when started with "--kind".
#include "kind.hpp"
#include "pruefung.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>

namespace pruefung {
std::vector<Fall>& faelle() {
    static std::vector<Fall> f;
    return f;
}
int& fehlschlaege() {
    static int n = 0;
    return n;
}
} // namespace pruefung

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wcscmp(argv[1], L"--kind") == 0) return kind_ausfuehren(argc, argv);
    const wchar_t* nur = argc > 1 ? argv[1] : nullptr;
    int gelaufen = 0;
    for (auto& fall : pruefung::faelle()) {
        std::wstring name(fall.name, fall.name + std::strlen(fall.name));
        if (nur != nullptr && name.find(nur) == std::wstring::npos) continue;
        int vorher = pruefung::fehlschlaege();
        fall.lauf();
        ++gelaufen;
        std::printf("%s %s\n", pruefung::fehlschlaege() == vorher ? "ok    " : "FEHLER", fall.name);
        std::fflush(stdout);
    }
    std::printf("%d Fälle, %d Fehler\n", gelaufen, pruefung::fehlschlaege());
    return pruefung::fehlschlaege() == 0 && gelaufen > 0 ? 0 : 1;
}
