#pragma once
// A toolkit context that records the repaints asked of it: how many at once, and the delay of
// every one asked for later. Jobs ask from their own threads.

#include "kanal/werkzeugkontext.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

struct Zaehlkontext : Werkzeugkontext {
    std::atomic<int> sofort{0}, spaeter{0};

    void neu_zeichnen() override { ++sofort; }
    void neu_zeichnen_nach(std::chrono::milliseconds verzug) override {
        std::lock_guard l(sperre_);
        ++spaeter;
        verzuege_.push_back(verzug);
    }

    // How many of the later repaints were asked with exactly this delay.
    int anzahl_nach(std::chrono::milliseconds verzug) {
        std::lock_guard l(sperre_);
        return int(std::count(verzuege_.begin(), verzuege_.end(), verzug));
    }
    // Forgets what was recorded so far.
    void leeren() {
        std::lock_guard l(sperre_);
        sofort = 0;
        spaeter = 0;
        verzuege_.clear();
    }

  private:
    std::mutex sperre_;
    std::vector<std::chrono::milliseconds> verzuege_;
};
