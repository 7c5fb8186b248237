#pragma once
// A toolkit context that counts the repaints asked of it, at once and after a delay.

#include "kanal/werkzeugkontext.hpp"

#include <atomic>

struct Zaehlkontext : Werkzeugkontext {
    std::atomic<int> sofort{0}, spaeter{0};
    void neu_zeichnen() override { ++sofort; }
    void neu_zeichnen_nach(std::chrono::milliseconds) override { ++spaeter; }
};
