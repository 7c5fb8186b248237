// The Windows service control manager: dispatcher, control handler, status reports.
#include "../dienststeuerung.hpp"

#include "../plattform.hpp"

#include <windows.h>

namespace plattform {

namespace {
// One terminating zero added; char16_t and wchar_t are both UTF-16 units on Windows.
std::wstring mit_null(std::u16string_view name) {
    return std::wstring(name.begin(), name.end());
}
} // namespace

Ergebnis<void> dienstverteiler_starten(std::u16string_view name, DienstHauptfunktion haupt) {
    std::wstring wname = mit_null(name);
    SERVICE_TABLE_ENTRYW tabelle[] = {
        {wname.data(), reinterpret_cast<LPSERVICE_MAIN_FUNCTIONW>(haupt)},
        {nullptr, nullptr},
    };
    if (!StartServiceCtrlDispatcherW(tabelle)) return fehler(letzter_systemfehler());
    return {};
}

Ergebnis<DienstGriff> steuerbehandler_registrieren(std::u16string_view name,
                                                   Steuerbehandler behandler, void* kontext) {
    std::wstring wname = mit_null(name);
    SERVICE_STATUS_HANDLE griff = RegisterServiceCtrlHandlerExW(
        wname.c_str(), reinterpret_cast<LPHANDLER_FUNCTION_EX>(behandler), kontext);
    if (griff == nullptr) return fehler(letzter_systemfehler());
    return static_cast<DienstGriff>(griff);
}

Ergebnis<void> dienststatus_melden(DienstGriff griff, const Dienstmeldung& m) {
    SERVICE_STATUS status{};
    status.dwServiceType = m.typ;
    status.dwCurrentState = m.zustand;
    status.dwControlsAccepted = m.angenommen;
    status.dwWin32ExitCode = m.win32_code;
    status.dwServiceSpecificExitCode = m.eigener_code;
    status.dwCheckPoint = m.pruefpunkt;
    status.dwWaitHint = m.wartezeit_ms;
    if (!SetServiceStatus(static_cast<SERVICE_STATUS_HANDLE>(griff), &status))
        return fehler(letzter_systemfehler());
    return {};
}

// A console start on Windows is ended from outside (Task Manager, taskkill); nothing to set up.
void konsolenstopp_einrichten(std::function<void()>) {}

} // namespace plattform
