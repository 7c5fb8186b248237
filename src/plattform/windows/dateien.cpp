// Files and folders on Windows: wide paths throughout, writes flushed before they count.
#include "../plattform.hpp"
#include "breit.hpp"
#include "zugriff.hpp"

#include <algorithm>
#include <windows.h>

namespace plattform {

namespace {
Ergebnis<std::wstring> wpfad(const std::string& pfad) {
    auto w = win::breit(pfad);
    if (!w) return fehler(systemfehler_text(ERROR_NO_UNICODE_TRANSLATION));
    return std::move(*w);
}

// Returns success only after the flush, so a caller may rename the file afterwards knowing its
// content has reached the disk. Empty text skips the loop and is still flushed.
Ergebnis<void> alles_schreiben(HANDLE h, std::string_view inhalt) {
    while (!inhalt.empty()) {
        // WriteFile takes a 32-bit count, so larger texts go out in pieces of at most 1 GiB: 2.5
        // GiB takes at least three rounds.
        DWORD stueck = static_cast<DWORD>(std::min<size_t>(inhalt.size(), 1u << 30));
        DWORD geschrieben = 0;
        if (!WriteFile(h, inhalt.data(), stueck, &geschrieben, nullptr))
            return fehler(letzter_systemfehler());
        // Advances by what was really written, not by what was asked, so a short write continues
        // at the right byte.
        inhalt.remove_prefix(geschrieben);
    }
    if (!FlushFileBuffers(h)) return fehler(letzter_systemfehler());
    return {};
}
} // namespace

// True for folders as well as files. False also covers a path that is not valid UTF-8 and one
// whose attributes cannot be queried.
bool existiert(const std::string& pfad) {
    auto w = win::breit(pfad);
    return w && GetFileAttributesW(w->c_str()) != INVALID_FILE_ATTRIBUTES;
}

Ergebnis<std::string> datei_lesen(const std::string& pfad) {
    auto w = wpfad(pfad);
    if (!w) return w.als_fehler();
    win::Handle h(win::oder_null(CreateFileW(w->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!h) return fehler(letzter_systemfehler());
    std::string inhalt;
    char puffer[65536];
    for (;;) {
        DWORD gelesen = 0;
        if (!ReadFile(h.get(), puffer, sizeof puffer, &gelesen, nullptr))
            return fehler(letzter_systemfehler());
        // A successful read of zero bytes is the end of the file, and the only way out of the loop
        // without an error.
        if (gelesen == 0) return inhalt;
        inhalt.append(puffer, gelesen);
    }
}

Ergebnis<std::string> datei_lesen_begrenzt(const std::string& pfad, std::uint64_t hoechstens) {
    auto w = wpfad(pfad);
    if (!w) return w.als_fehler();
    win::Handle h(win::oder_null(CreateFileW(w->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!h) return fehler(letzter_systemfehler());
    // Only a file on a disk: behind a pipe or a device the reads would wait or never end.
    if (GetFileType(h.get()) != FILE_TYPE_DISK)
        return fehler(systemfehler_text(ERROR_BAD_FILE_TYPE));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h.get(), &info)) return fehler(letzter_systemfehler());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return fehler(systemfehler_text(ERROR_BAD_FILE_TYPE));
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    std::uint64_t groesse = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    // Refusing here avoids reserving memory for a file that is too large; the loop below checks
    // again while reading.
    if (groesse > hoechstens) return fehler(systemfehler_text(ERROR_FILE_TOO_LARGE));
    std::string inhalt;
    inhalt.reserve(static_cast<std::size_t>(groesse));
    char puffer[65536];
    for (;;) {
        DWORD gelesen = 0;
        if (!ReadFile(h.get(), puffer, sizeof puffer, &gelesen, nullptr))
            return fehler(letzter_systemfehler());
        // The text never grows past `hoechstens`, so the subtraction below cannot wrap. With a
        // bound of 100 and 90 bytes held, a read of 20 exceeds the remaining 10 and fails.
        if (gelesen == 0) return inhalt;
        // The file may have grown since the size was taken; the bound holds for what is read.
        if (gelesen > hoechstens - inhalt.size())
            return fehler(systemfehler_text(ERROR_FILE_TOO_LARGE));
        inhalt.append(puffer, gelesen);
    }
}

Dateiangabe datei_angabe(const std::string& pfad) {
    auto w = win::breit(pfad);
    // Such a path cannot be asked about, so it is reported as something else and not as missing.
    if (!w) return {Dateiart::Anderes, 0};
    // Attributes only, every sharing allowed: this asks what is there without getting in the
    // way of anyone who has it open. Backup semantics let a folder open too, so it can be told.
    win::Handle h(win::oder_null(CreateFileW(
        w->c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
    if (!h) {
        DWORD code = GetLastError();
        // Only these two codes prove that nothing is there. Any other failure, such as denied
        // access, must not be taken for a missing file.
        bool fehlt = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
        return {fehlt ? Dateiart::Fehlt : Dateiart::Anderes, 0};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(h.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return {Dateiart::Anderes, 0};
    return {Dateiart::Datei, (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow};
}

// Tries the last folder first and climbs only when a parent is missing. For a/b/c with only a
// present, the first attempt fails, the recursion makes a/b, and the second attempt makes c.
Ergebnis<void> ordner_anlegen(const std::string& pfad) {
    auto w = wpfad(pfad);
    if (!w) return w.als_fehler();
    if (CreateDirectoryW(w->c_str(), nullptr)) return {};
    // Kept at once, because the calls that follow may overwrite the thread's last error.
    DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS) {
        // The same code is reported when a file holds the name, so only a real folder counts as
        // success.
        DWORD attr = GetFileAttributesW(w->c_str());
        if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) return {};
        return fehler(systemfehler_text(static_cast<int>(code)));
    }
    if (code != ERROR_PATH_NOT_FOUND) return fehler(systemfehler_text(static_cast<int>(code)));
    auto eltern = elternordner(pfad);
    // Ends the climb at a path without a parent or one that is its own parent; otherwise a missing
    // drive would recurse without end.
    if (!eltern || *eltern == pfad) return fehler(systemfehler_text(static_cast<int>(code)));
    if (auto e = ordner_anlegen(*eltern); !e) return e;
    // Someone else may have made the folder since the first attempt, so finding it there is no
    // failure.
    if (CreateDirectoryW(w->c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return {};
    return fehler(letzter_systemfehler());
}

Ergebnis<void> datei_schreiben(const std::string& pfad, std::string_view inhalt,
                               bool nur_benutzer) {
    auto w = wpfad(pfad);
    if (!w) return w.als_fehler();
    // Lives outside the branch because CreateFileW below still needs the attributes it holds.
    std::optional<win::Sicherheit> schutz;
    if (nur_benutzer) {
        auto s = win::sicherheit_nur_benutzer();
        if (!s) return s.als_fehler();
        schutz = std::move(*s);
    }
    // Share mode 0 keeps others from opening the file while it is written. CREATE_ALWAYS empties
    // an existing file first, so the old text is gone even if the write then fails.
    win::Handle h(win::oder_null(CreateFileW(w->c_str(), GENERIC_WRITE, 0,
                                             schutz ? schutz->attribute() : nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!h) return fehler(letzter_systemfehler());
    return alles_schreiben(h.get(), inhalt);
}

Ergebnis<void> datei_ersetzen(const std::string& quelle, const std::string& ziel) {
    auto q = wpfad(quelle);
    if (!q) return q.als_fehler();
    auto z = wpfad(ziel);
    if (!z) return z.als_fehler();
    // Write-through makes the call wait until the move is on disk. Copying is not allowed by the
    // flags, so a target on another volume is an error and not a slow, interruptible copy.
    if (!MoveFileExW(q->c_str(), z->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fehler(letzter_systemfehler());
    return {};
}

// False also when there was no file; a folder is not removed by this call.
bool datei_loeschen(const std::string& pfad) {
    auto w = win::breit(pfad);
    return w && DeleteFileW(w->c_str());
}

namespace {
// Works depth first, since RemoveDirectoryW accepts only an empty folder. Failures on single
// entries are not reported where they happen: whatever stays behind makes the final removal fail,
// and that result is returned.
bool ordner_leeren_und_entfernen(const std::wstring& ordner) {
    WIN32_FIND_DATAW eintrag;
    HANDLE suche = FindFirstFileW((ordner + L"\\*").c_str(), &eintrag);
    if (suche != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = eintrag.cFileName;
            // Both names appear in the listing; descending into them would recurse into this
            // folder or its parent. `continue` still runs the loop condition, so the search moves
            // on.
            if (name == L"." || name == L"..") continue;
            std::wstring voll = ordner + L"\\" + name;
            // A link to a folder is removed as a link, never followed.
            bool ist_ordner = (eintrag.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                              !(eintrag.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
            if (ist_ordner) {
                ordner_leeren_und_entfernen(voll);
            } else if (eintrag.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A link to a folder carries the directory attribute, so DeleteFileW would refuse
                // it.
                RemoveDirectoryW(voll.c_str());
            } else {
                // DeleteFileW fails on a read-only file, so the attribute is cleared first.
                if (eintrag.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                    SetFileAttributesW(voll.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(voll.c_str());
            }
        } while (FindNextFileW(suche, &eintrag));
        // The search must be closed before the removal below, as its open handle would keep the
        // folder from going away.
        FindClose(suche);
    }
    return RemoveDirectoryW(ordner.c_str());
}
} // namespace

bool ordner_entfernen(const std::string& pfad) {
    auto w = win::breit(pfad);
    // With an empty path the search pattern would become "\*", the root of the current drive.
    if (!w || w->empty()) return false;
    DWORD attr = GetFileAttributesW(w->c_str());
    if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) return false;
    return ordner_leeren_und_entfernen(*w);
}

Ergebnis<void> geschuetzten_ordner_anlegen(const std::string& pfad) {
    auto w = wpfad(pfad);
    if (!w) return w.als_fehler();
    // Built before anything is created, so a failure here leaves no new folder behind.
    auto s = win::sicherheit_dienst(true);
    if (!s) return s.als_fehler();
    // Missing parents are made with the rights they inherit; only the last folder gets the
    // protected list.
    if (auto eltern = elternordner(pfad); eltern && *eltern != pfad && !existiert(*eltern)) {
        if (auto e = ordner_anlegen(*eltern); !e) return e;
    }
    if (CreateDirectoryW(w->c_str(), s->attribute())) return {};
    if (GetLastError() != ERROR_ALREADY_EXISTS) return fehler(letzter_systemfehler());
    // An existing folder gets the same protected list in place of what it had.
    return win::sicherheit_setzen(*w, true);
}

Ergebnis<void> geschuetzte_datei_schreiben(const std::string& pfad, std::string_view inhalt) {
    auto w = wpfad(pfad);
    if (!w) return w.als_fehler();
    auto s = win::sicherheit_dienst(false);
    if (!s) return s.als_fehler();
    // An old file would keep its own list; a new one has ours from its first moment.
    if (!DeleteFileW(w->c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        return fehler(letzter_systemfehler());
    // CREATE_NEW fails if a file has appeared at the name since the deletion, so the text never
    // lands in a file that carries another list.
    win::Handle h(win::oder_null(CreateFileW(w->c_str(), GENERIC_WRITE, 0, s->attribute(),
                                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!h) return fehler(letzter_systemfehler());
    return alles_schreiben(h.get(), inhalt);
}

} // namespace plattform
