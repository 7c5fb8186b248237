#pragma once
// The service mode: dispatcher, control handler, listener.

#include "dienst/dienstlage.hpp"
#include "einstellungen/einstellungen.hpp"
#include "plattform/dienststeuerung.hpp"

#include <condition_variable>
#include <mutex>
#include <string>

// Carries empty messages from the control handler to dienst_main.
class Stoppsignal {
  public:
    void senden();
    void warten(); // until one message has arrived

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    unsigned anzahl_ = 0;
};

// Entered by main for --dienst: the dispatcher, or the listener in the foreground when the
// process was not started by the service control manager.
void dienst_starten();

void VELTO_DIENSTAUFRUF dienst_main(unsigned long argc, wchar_t** argv);

// `kontext` is the Stoppsignal of dienst_main.
unsigned long VELTO_DIENSTAUFRUF steuerbefehl_behandeln(unsigned long befehl,
                                                        unsigned long ereignis, void* daten,
                                                        void* kontext);

void ipc_thread(Dienstzugang zugang);

// Clears a left-over tunnel, starts the monitor, listens and serves; returns only with the
// error "Port: …" when it cannot listen.
Ergebnis<void> ipc_server(Dienstzugang zugang, const Einstellungen& e = Einstellungen::vom_build());

std::u16string dienstname_utf16();
