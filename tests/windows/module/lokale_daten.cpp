/*
 * Swaps one per-user registry value for an object's lifetime: the constructor saves the old text
 * before overwriting it, and the destructor undoes the change.
 */
#include <windows.h>
// after windows.h
#include "plattform/windows/breit.hpp"
#include "windows/module/lokale_daten.hpp"

#include <vector>

namespace {
const wchar_t* const SCHLUESSEL =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const wchar_t* const WERT = L"Local AppData";

void setzen(const std::wstring& text) {
    // The size is in bytes and includes the terminating null: four characters take 10 bytes.
    RegSetKeyValueW(HKEY_CURRENT_USER, SCHLUESSEL, WERT, REG_EXPAND_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}
} // namespace

LokaleDatenUmleitung::LokaleDatenUmleitung(const std::string& ziel) {
    DWORD groesse = 0;
    // RRF_NOEXPAND keeps variables such as %USERPROFILE% unexpanded, so the text goes back as it
    // was stored.
    if (RegGetValueW(HKEY_CURRENT_USER, SCHLUESSEL, WERT,
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, nullptr,
                     &groesse) == ERROR_SUCCESS) {
        // groesse counts bytes; 10 give six zeroed elements, one to spare.
        std::vector<wchar_t> puffer(groesse / sizeof(wchar_t) + 1);
        if (RegGetValueW(HKEY_CURRENT_USER, SCHLUESSEL, WERT,
                         RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                         puffer.data(), &groesse) == ERROR_SUCCESS) {
            vorher_ = std::wstring(puffer.data());
        }
    }
    setzen(plattform::win::breit(ziel).value_or(L""));
}

LokaleDatenUmleitung::~LokaleDatenUmleitung() {
    if (vorher_) {
        setzen(*vorher_);
    } else {
        // No old text was read, so the value is removed rather than left pointing at ziel.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, SCHLUESSEL, WERT);
    }
}
