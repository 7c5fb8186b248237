// Creating a folder with its parents, and removing one with everything in it, on Windows.
#include "../plattform.hpp"
#include "besitz.hpp"
#include "breit.hpp"

#include <windows.h>

namespace plattform {

namespace {
// Creates a folder together with its missing parents, and deletes a folder tree. Creation tries
// the full path first and climbs through elternordner only when the parent is missing. Deletion
// works depth first, since Windows removes only empty folders.
void suche_schliessen(HANDLE h) {
    FindClose(h);
}
// A FindFirstFileW search; INVALID_HANDLE_VALUE is turned into null as for every handle.
using Suche = Besitz<HANDLE, suche_schliessen, nullptr>;

bool ordner_leeren_und_entfernen(const std::wstring& ordner) {
    WIN32_FIND_DATAW eintrag;
    // The search lives only as long as this if, so its handle is closed before the folder itself
    // is removed below.
    if (Suche suche{win::oder_null(FindFirstFileW((ordner + L"\\*").c_str(), &eintrag))}) {
        do {
            std::wstring name = eintrag.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring voll = ordner + L"\\" + name;
            // A link to a folder is removed as a link, never followed.
            bool ist_ordner = (eintrag.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                              !(eintrag.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
            if (ist_ordner) {
                ordner_leeren_und_entfernen(voll);
            } else if (eintrag.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveDirectoryW(voll.c_str());
            } else {
                // DeleteFileW refuses read-only files, so the attribute is cleared first.
                if (eintrag.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                    SetFileAttributesW(voll.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(voll.c_str());
            }
        } while (FindNextFileW(suche.get(), &eintrag));
    }
    // Failures inside the loop are not reported one by one; whatever is left behind makes this
    // call fail, and with it the result.
    return RemoveDirectoryW(ordner.c_str());
}
} // namespace

Ergebnis<void> ordner_anlegen(const std::string& pfad) {
    auto w = win::breit_oder_fehler(pfad);
    if (!w) return w.als_fehler();
    if (CreateDirectoryW(w->c_str(), nullptr)) return {};
    DWORD code = GetLastError();
    // An existing folder counts as success, an existing file of that name does not.
    if (code == ERROR_ALREADY_EXISTS) {
        DWORD attr = GetFileAttributesW(w->c_str());
        if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) return {};
        return fehler(systemfehler_text(static_cast<int>(code)));
    }
    if (code != ERROR_PATH_NOT_FOUND) return fehler(systemfehler_text(static_cast<int>(code)));
    auto eltern = elternordner(pfad);
    // A root is its own parent ("C:\" gives "C:\"), so this ends the recursion.
    if (!eltern || *eltern == pfad) return fehler(systemfehler_text(static_cast<int>(code)));
    if (auto e = ordner_anlegen(*eltern); !e) return e;
    // Someone else may have created the folder in the meantime, which is just as good.
    if (CreateDirectoryW(w->c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return {};
    return fehler(letzter_systemfehler());
}

bool ordner_entfernen(const std::string& pfad) {
    auto w = win::breit(pfad);
    if (!w || w->empty()) return false;
    DWORD attr = GetFileAttributesW(w->c_str());
    if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) return false;
    return ordner_leeren_und_entfernen(*w);
}

} // namespace plattform
