// Environment, executable path and known folders on Windows.
#include <windows.h>
// after windows.h
#include "../plattform.hpp"
#include "besitz.hpp"
#include "breit.hpp"

#include <shlobj.h>

namespace plattform {

// Reads environment variables, the program's own path and the user's folders, and joins and splits
// paths. System strings arrive as UTF-16 and are handed on through win::schmal; an empty optional
// means that there is no usable value. Where the length is unknown, the call is repeated with a
// larger buffer.
std::optional<std::string> umgebung(const char* name) {
    auto wname = win::breit(name);
    if (!wname) return std::nullopt;
    std::wstring wert(256, L'\0');
    for (;;) {
        // A return of 0 can also mean an empty value, so an old error code must not be mistaken
        // for "not found".
        SetLastError(ERROR_SUCCESS);
        DWORD n =
            GetEnvironmentVariableW(wname->c_str(), wert.data(), static_cast<DWORD>(wert.size()));
        if (n == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string(); // set, but empty
        }
        if (n < wert.size()) {
            wert.resize(n);
            return win::schmal(wert);
        }
        // When the buffer is too small, n includes the terminating zero: a value of 300 characters
        // gives 301, and the next round returns 300. The loop covers a value that grows in
        // between.
        wert.resize(n);
    }
}

std::optional<std::string> programm_pfad() {
    std::wstring puffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, puffer.data(), static_cast<DWORD>(puffer.size()));
        if (n == 0) return std::nullopt;
        // A cut-off path returns the full buffer size, so only a smaller n is a complete path.
        if (n < puffer.size()) {
            puffer.resize(n);
            return win::schmal(puffer);
        }
        // Doubling from 260 reaches 33280, beyond the longest Windows path, and stops there.
        if (puffer.size() >= 32768) return std::nullopt;
        puffer.resize(puffer.size() * 2);
    }
}

std::optional<std::string> erstes_argument(int argc, wchar_t** argv) {
    if (argc < 2) return std::nullopt;
    return win::schmal(argv[1]);
}

char trenner() {
    return '\\';
}

std::string pfad_verbinden(std::string_view ordner, std::string_view name) {
    std::string pfad(ordner);
    // An empty folder gets no separator, so the name stays relative.
    if (!pfad.empty() && pfad.back() != '\\' && pfad.back() != '/') pfad += '\\';
    pfad += name;
    return pfad;
}

std::optional<std::string> elternordner(std::string_view pfad) {
    auto pos = pfad.find_last_of("\\/");
    if (pos == std::string_view::npos) return std::nullopt;
    // The parent of "C:\x" is the drive's root "C:\", of "\x" the root "\".
    if (pos == 0 || (pos == 2 && pfad[1] == ':')) return std::string(pfad.substr(0, pos + 1));
    // "C:\a\b" gives "C:\a"; a trailing separator is all that is cut from "C:\a\".
    return std::string(pfad.substr(0, pos));
}

namespace {
void aufgabenspeicher_freigeben(wchar_t* p) {
    CoTaskMemFree(p);
}

std::optional<std::string> bekannter_ordner(REFKNOWNFOLDERID id) {
    PWSTR roh = nullptr;
    HRESULT hr = SHGetKnownFolderPath(id, 0, nullptr, &roh);
    // The buffer is freed whether the call succeeded or not.
    Besitz<wchar_t*, aufgabenspeicher_freigeben, nullptr> pfad(roh);
    if (FAILED(hr) || !pfad) return std::nullopt;
    return win::schmal(pfad.get());
}
} // namespace

std::optional<std::string> ordner_roaming() {
    return bekannter_ordner(FOLDERID_RoamingAppData);
}
std::optional<std::string> ordner_lokal() {
    return bekannter_ordner(FOLDERID_LocalAppData);
}

std::string ordner_temp() {
    wchar_t puffer[MAX_PATH + 2];
    DWORD n = GetTempPathW(MAX_PATH + 2, puffer);
    if (n == 0 || n > MAX_PATH + 1) return ".";
    std::wstring pfad(puffer, n);
    // Drops trailing separators, but three characters stay, so "C:\" remains a root.
    while (pfad.size() > 3 && (pfad.back() == L'\\' || pfad.back() == L'/'))
        pfad.pop_back();
    return win::schmal(pfad).value_or(".");
}

std::string programmdaten_vorgabe() {
    return "C:\\ProgramData";
}

} // namespace plattform
