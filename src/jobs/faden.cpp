#include "jobs/faden.hpp"

#include "plattform/plattform.hpp"

#include <system_error>
#include <thread>

Ergebnis<void> faden_starten(std::function<void()> koerper) {
    try {
        std::thread([koerper = std::move(koerper)] {
            try {
                koerper();
            } catch (...) {
            }
        }).detach();
        return {};
    } catch (const std::system_error& f) {
        return fehler(plattform::systemfehler_text(f.code().value()));
    } catch (...) {
        return fehler(plattform::letzter_systemfehler());
    }
}

void mit_fertig_starten(const Sender& sender, std::function<void()> koerper) {
    auto r = faden_starten(std::move(koerper));
    if (r) return;
    sender.senden(Nachricht::Fehler{r.fehler()});
    sender.senden(Nachricht::Fertig{});
}
