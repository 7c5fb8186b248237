#pragma once
// The service mode: dispatcher, control handler, listener.

#include "dienst/dienstlage.hpp"
#include "einstellungen/einstellungen.hpp"
#include "plattform/dienststeuerung.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

// Carries the messages that end dienst_main: a Stop or Shutdown from the control handler (code
// 0), or the listener's failure with the Win32 exit code that the stopped service reports.
class Stoppsignal {
  public:
    void senden(std::uint32_t code = 0);
    std::uint32_t warten(); // until one message has arrived; its code

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::uint32_t> codes_;
};

// Entered by main for --dienst: the dispatcher, or the listener in the foreground when the
// process was not started by the service control manager. Error: the foreground listener's
// "Port: …" when it cannot listen.
Ergebnis<void> dienst_starten();

void VELTO_DIENSTAUFRUF dienst_main(unsigned long argc, wchar_t** argv);

// `kontext` is the Stoppsignal of dienst_main.
unsigned long VELTO_DIENSTAUFRUF steuerbefehl_behandeln(unsigned long befehl,
                                                        unsigned long ereignis, void* daten,
                                                        void* kontext);

// The listener thread of the service mode: runs ipc_server, which calls `lauscht` once it
// holds the port; when it cannot listen, sends the error's exit code on `signal`.
void ipc_thread(Dienstzugang zugang, std::function<void()> lauscht, Stoppsignal& signal,
                const Einstellungen& e = Einstellungen::vom_build());

// Clears a left-over tunnel, starts the monitor, listens (then calls `lauscht`) and serves;
// returns only with the error "Port: …" when it cannot listen.
Ergebnis<void> ipc_server(Dienstzugang zugang, const Einstellungen& e = Einstellungen::vom_build(),
                          const std::function<void()>& lauscht = {});

// The Win32 exit code for a stop with this error: the code a system text ends with
// (" (os error N)"), else the service-specific error.
std::uint32_t stoppcode(std::string_view fehlertext);

std::u16string dienstname_utf16();
