#pragma once
// The window's repaint handle as the jobs see it. The window implements it; any thread may call
// it at any time, so implementations must be thread-safe.

#include <chrono>
#include <memory>

struct Werkzeugkontext {
    virtual ~Werkzeugkontext() = default;
    // Asks for a frame as soon as possible.
    virtual void neu_zeichnen() = 0;
    // Asks for a frame once the delay has passed.
    virtual void neu_zeichnen_nach(std::chrono::milliseconds verzoegerung) = 0;
};

// What a job holds: a clone of the window's handle, cheap to copy.
using Kontextgriff = std::shared_ptr<Werkzeugkontext>;
