// No service control manager on POSIX: the dispatcher and the registration fail, so --dienst
// serves in the foreground; SIGTERM and SIGINT stand in for the Stop control.
#include "../dienststeuerung.hpp"

#include "../plattform.hpp"

#include <cerrno>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace plattform {

namespace {
const char* const KEIN_STEUERDIENST = "Kein Dienststeuerungs-Manager auf diesem System";
}

Ergebnis<void> dienstverteiler_starten(std::u16string_view, DienstHauptfunktion) {
    return fehler(KEIN_STEUERDIENST);
}

Ergebnis<DienstGriff> steuerbehandler_registrieren(std::u16string_view, Steuerbehandler, void*) {
    return fehler(KEIN_STEUERDIENST);
}

Ergebnis<void> dienststatus_melden(DienstGriff, const Dienstmeldung&) {
    return fehler(KEIN_STEUERDIENST);
}

void konsolenstopp_einrichten(std::function<void()> bei_stopp) {
    // Blocked here, the signals reach only the waiting thread; threads started later inherit
    // the mask, and children get a clean one from prozess_ausfuehren.
    sigset_t signale;
    sigemptyset(&signale);
    sigaddset(&signale, SIGTERM);
    sigaddset(&signale, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signale, nullptr);
    std::thread([signale, bei_stopp = std::move(bei_stopp)] {
        int signal = 0;
        while (sigwait(&signale, &signal) != 0) {
        }
        bei_stopp();
        ::_exit(0);
    }).detach();
}

} // namespace plattform
