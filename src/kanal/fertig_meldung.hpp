#pragma once
// Sends `Nachricht::Fertig` when a job's body is left, however it is left, so the window's
// busy state always ends.

#include "kanal/nachricht.hpp"

class FertigMeldung {
  public:
    explicit FertigMeldung(const Sender& sender) : sender_(sender) {}
    FertigMeldung(const FertigMeldung&) = delete;
    FertigMeldung& operator=(const FertigMeldung&) = delete;
    ~FertigMeldung() { sender_.senden(Nachricht::Fertig{}); }

  private:
    const Sender& sender_;
};
