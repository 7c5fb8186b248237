// Reading whole files, and what stands at a path, on Windows: wide paths throughout.
#include "../plattform.hpp"
#include "besitz.hpp"
#include "breit.hpp"

#include <limits>
#include <windows.h>

namespace plattform {

namespace {
// Reads to the end. More than `hoechstens` bytes in all is an error, also when the file has
// grown since its size was taken: the bound holds for what is read.
Ergebnis<std::string> bis_zum_ende_lesen(HANDLE h, std::uint64_t hoechstens,
                                         std::size_t erwartet = 0) {
    std::string inhalt;
    inhalt.reserve(erwartet);
    char puffer[65536];
    for (;;) {
        DWORD gelesen = 0;
        if (!ReadFile(h, puffer, sizeof puffer, &gelesen, nullptr))
            return fehler(letzter_systemfehler());
        if (gelesen == 0) return inhalt;
        if (gelesen > hoechstens - inhalt.size())
            return fehler(systemfehler_text(ERROR_FILE_TOO_LARGE));
        inhalt.append(puffer, gelesen);
    }
}

Ergebnis<win::Handle> zum_lesen_oeffnen(const std::string& pfad) {
    auto w = win::breit_oder_fehler(pfad);
    if (!w) return w.als_fehler();
    win::Handle h(win::oder_null(CreateFileW(w->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!h) return fehler(letzter_systemfehler());
    return h;
}

std::uint64_t groesse(const BY_HANDLE_FILE_INFORMATION& info) {
    return (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}
} // namespace

bool existiert(const std::string& pfad) {
    auto w = win::breit(pfad);
    return w && GetFileAttributesW(w->c_str()) != INVALID_FILE_ATTRIBUTES;
}

Ergebnis<std::string> datei_lesen(const std::string& pfad) {
    auto h = zum_lesen_oeffnen(pfad);
    if (!h) return h.als_fehler();
    return bis_zum_ende_lesen(h->get(), std::numeric_limits<std::uint64_t>::max());
}

Ergebnis<std::string> datei_lesen_begrenzt(const std::string& pfad, std::uint64_t hoechstens) {
    auto h = zum_lesen_oeffnen(pfad);
    if (!h) return h.als_fehler();
    // Only a file on a disk: behind a pipe or a device the reads would wait or never end.
    if (GetFileType(h->get()) != FILE_TYPE_DISK)
        return fehler(systemfehler_text(ERROR_BAD_FILE_TYPE));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h->get(), &info)) return fehler(letzter_systemfehler());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return fehler(systemfehler_text(ERROR_BAD_FILE_TYPE));
    if (groesse(info) > hoechstens) return fehler(systemfehler_text(ERROR_FILE_TOO_LARGE));
    return bis_zum_ende_lesen(h->get(), hoechstens, static_cast<std::size_t>(groesse(info)));
}

Dateiangabe datei_angabe(const std::string& pfad) {
    auto w = win::breit(pfad);
    if (!w) return {Dateiart::Anderes, 0};
    // Attributes only, every sharing allowed: this asks what is there without getting in the
    // way of anyone who has it open. Backup semantics let a folder open too, so it can be told.
    win::Handle h(win::oder_null(CreateFileW(
        w->c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
    if (!h) {
        DWORD code = GetLastError();
        bool fehlt = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
        return {fehlt ? Dateiart::Fehlt : Dateiart::Anderes, 0};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(h.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return {Dateiart::Anderes, 0};
    return {Dateiart::Datei, groesse(info)};
}

} // namespace plattform
