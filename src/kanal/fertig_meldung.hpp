#pragma once
// Every job with a busy text ends with `Nachricht::Fertig`, however its body is left, so the
// window's busy state always ends. Its starter runs the body through `mit_fertig`; the bodies
// send no Fertig of their own.

#include "kanal/nachricht.hpp"

#include <optional>
#include <type_traits>

// Sends `Nachricht::Fertig` when it is dropped.
class FertigMeldung {
  public:
    explicit FertigMeldung(const Sender& sender) : sender_(sender) {}
    FertigMeldung(const FertigMeldung&) = delete;
    FertigMeldung& operator=(const FertigMeldung&) = delete;
    ~FertigMeldung() { sender_.senden(Nachricht::Fertig{}); }

  private:
    const Sender& sender_;
};

// Runs the body, then sends `Nachricht::Fertig`, also when the body throws. What the body hands
// back is dropped only after that: the sign-in's listener stays bound until its job has ended.
template <class Koerper>
void mit_fertig(const Sender& sender, Koerper&& koerper) {
    using Rest = std::invoke_result_t<Koerper&>;
    if constexpr (std::is_void_v<Rest>) {
        FertigMeldung fertig(sender);
        koerper();
    } else {
        std::optional<Rest> rest; // declared first, so dropped after the message
        FertigMeldung fertig(sender);
        rest.emplace(koerper());
    }
}
