#include "jobs/dienst_einrichten.hpp"

#include "grundlagen/powershell.hpp"
#include "plattform/plattform.hpp"

std::string dienst_befehl(std::string_view programm_pfad) {
    return start_process({.pfad = programm_pfad,
                          .argument = "--dienst-installieren",
                          .erhoeht_abwarten = true,
                          .fenster_verborgen = true});
}

void dienst_einrichten(Sender sender) {
    auto pfad = plattform::programm_pfad();
    if (!pfad) {
        sender.senden(Nachricht::Fehler{plattform::letzter_systemfehler()});
        return;
    }
    auto r =
        plattform::prozess_ausfuehren("powershell.exe", powershell_argumente(dienst_befehl(*pfad)));
    // The exit code says nothing useful: a declined elevation prompt is not an error here, and
    // whether the service runs shows in the next polls.
    if (!r) sender.senden(Nachricht::Fehler{r.fehler()});
}
