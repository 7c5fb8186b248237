#include "kind.hpp"

#include "plattform/windows/besitz.hpp"
#include "plattform/windows/breit.hpp"

#include <cstdio>
#include <cwchar>
#include <string>
#include <windows.h>

namespace {
void schreiben(HANDLE h, const std::string& s) {
    DWORD n = 0;
    WriteFile(h, s.data(), static_cast<DWORD>(s.size()), &n, nullptr);
}
} // namespace

// argumente: each argument after "--kind argumente" as hex of its UTF-8 bytes, one a line,
//   so the parent sees exactly what the C runtime split.
// code N: exit code N. viel N: N bytes to standard output and to standard error, alternating
//   in small pieces, so a parent reading one pipe after the other would stall.
// schlafen MS: sleeps, then ends with 0.
// datei PATH: creates the file (the detached start's sign of life).
// eingabe: reads standard input and reports what came.
int kind_ausfuehren(int argc, wchar_t** argv) {
    HANDLE aus = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring was = argc > 2 ? argv[2] : L"";
    if (was == L"argumente") {
        for (int i = 3; i < argc; ++i) {
            std::string u = plattform::win::schmal(argv[i]).value_or("<ungueltig>");
            std::string hex;
            char zwei[3];
            for (unsigned char c : u) {
                std::snprintf(zwei, sizeof zwei, "%02x", c);
                hex += zwei;
            }
            schreiben(aus, hex + "\n");
        }
        return 0;
    }
    if (was == L"code" && argc > 3) return static_cast<int>(std::wcstoul(argv[3], nullptr, 10));
    if (was == L"viel" && argc > 3) {
        unsigned long n = std::wcstoul(argv[3], nullptr, 10);
        std::string stueck(4096, 'a'), stueck_err(4096, 'e');
        for (unsigned long i = 0; i < n; i += 4096) {
            schreiben(aus, stueck);
            schreiben(err, stueck_err);
        }
        return 0;
    }
    if (was == L"eingabe") {
        char puffer[16];
        DWORD n = 0;
        BOOL ok = ReadFile(GetStdHandle(STD_INPUT_HANDLE), puffer, sizeof puffer, &n, nullptr);
        schreiben(aus, ok && n == 0 ? "leer" : "daten");
        return 0;
    }
    if (was == L"schlafen" && argc > 3) {
        Sleep(std::wcstoul(argv[3], nullptr, 10));
        return 0;
    }
    if (was == L"datei" && argc > 3) {
        plattform::win::Handle h(plattform::win::oder_null(
            CreateFileW(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)));
        return h ? 0 : 1;
    }
    return 99;
}
