/*
 * Runs a job's body on a detached thread and turns a failed start into an error result instead of
 * an exception.
 */
#include "jobs/faden.hpp"

#include "plattform/plattform.hpp"

#include <system_error>
#include <thread>

Ergebnis<void> faden_starten(std::function<void()> koerper) {
    try {
        std::thread([koerper = std::move(koerper)] {
            try {
                // An exception escaping a thread's function would end the whole process through
                // std::terminate.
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
