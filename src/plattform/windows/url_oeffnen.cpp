// Opens a URL in the user's default browser: ShellExecuteW with the "open" verb.
#include <windows.h>
// after windows.h
#include "../plattform.hpp"
#include "breit.hpp"

#include <objbase.h>
#include <shellapi.h>

namespace plattform {

Ergebnis<void> url_oeffnen(const std::string& url) {
    auto w = win::breit_oder_fehler(url);
    if (!w) return w.als_fehler();
    // Some URL handlers are COM objects; ShellExecuteW wants COM set up on the calling thread.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    auto ergebnis = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", w->c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (SUCCEEDED(com)) CoUninitialize();
    // Values up to 32 are error codes.
    if (ergebnis <= 32) return fehler(systemfehler_text(static_cast<int>(ergebnis)));
    return {};
}

} // namespace plattform
