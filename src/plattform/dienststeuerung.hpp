#pragma once
// The Windows service control manager: dispatcher, control handler, status reports.
// windows/ calls StartServiceCtrlDispatcherW, RegisterServiceCtrlHandlerExW and SetServiceStatus
// with these functions and values unchanged. posix/ has no control manager: the dispatcher and
// the registration report failure, and the console start is ended by SIGTERM or SIGINT instead.

#include "grundlagen/ergebnis.hpp"

#include <cstdint>
#include <functional>
#include <string_view>

#if defined(_WIN32)
#define VELTO_DIENSTAUFRUF __stdcall
#else
#define VELTO_DIENSTAUFRUF
#endif

namespace plattform {

// The forms the control manager calls: ServiceMain and HandlerEx (unsigned long is DWORD).
using DienstHauptfunktion = void(VELTO_DIENSTAUFRUF*)(unsigned long argc, wchar_t** argv);
using Steuerbehandler = unsigned long(VELTO_DIENSTAUFRUF*)(unsigned long befehl,
                                                           unsigned long ereignis, void* daten,
                                                           void* kontext);

// The service status handle the registration gives; opaque.
using DienstGriff = void*;

// Values of the Windows service interface that we use.
inline constexpr std::uint32_t DIENSTTYP_EIGENER_PROZESS = 0x10;
inline constexpr std::uint32_t DIENST_GESTOPPT = 1;
inline constexpr std::uint32_t DIENST_LAEUFT = 4;
inline constexpr std::uint32_t ANNAHME_STOPP = 0x1;
inline constexpr std::uint32_t ANNAHME_HERUNTERFAHREN = 0x4;
inline constexpr std::uint32_t STEUERUNG_STOPP = 1;
inline constexpr std::uint32_t STEUERUNG_ABFRAGE = 4;
inline constexpr std::uint32_t STEUERUNG_HERUNTERFAHREN = 5;
inline constexpr std::uint32_t KEIN_FEHLER = 0;
inline constexpr std::uint32_t NICHT_UNTERSTUETZT = 120;    // ERROR_CALL_NOT_IMPLEMENTED
inline constexpr std::uint32_t DIENSTEIGENER_FEHLER = 1066; // ERROR_SERVICE_SPECIFIC_ERROR

// The fields of SERVICE_STATUS, in its order.
struct Dienstmeldung {
    std::uint32_t typ = DIENSTTYP_EIGENER_PROZESS;
    std::uint32_t zustand = 0;
    std::uint32_t angenommen = 0;
    std::uint32_t win32_code = 0;
    std::uint32_t eigener_code = 0;
    std::uint32_t pruefpunkt = 0;
    std::uint32_t wartezeit_ms = 0;
};

// Enters the dispatcher with one service (`name`: UTF-16 without terminating zero; the table
// gets it with one) and returns after the service has stopped. Error: not started by the
// control manager, or the call failed otherwise.
Ergebnis<void> dienstverteiler_starten(std::u16string_view name, DienstHauptfunktion haupt);

// Registers the control handler of the running service, with `kontext` passed to every call.
Ergebnis<DienstGriff> steuerbehandler_registrieren(std::u16string_view name,
                                                   Steuerbehandler behandler, void* kontext);

// Reports the service's status to the control manager.
Ergebnis<void> dienststatus_melden(DienstGriff griff, const Dienstmeldung& meldung);

// For the console start, which no control manager stops: when the process is asked to end from
// outside (SIGTERM or SIGINT on POSIX), runs `bei_stopp` and ends the process with exit code 0.
// Call it before any other thread is started. Windows: may do nothing.
void konsolenstopp_einrichten(std::function<void()> bei_stopp);

} // namespace plattform
