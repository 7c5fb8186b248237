#pragma once
// Test helpers for the top bar and main area: a toolkit context that records every repaint
// request with its delay.

#include "kanal/werkzeugkontext.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

struct Bildwuensche : Werkzeugkontext {
    std::mutex sperre;
    int sofort = 0;
    std::vector<std::chrono::milliseconds> nach;

    void neu_zeichnen() override {
        std::lock_guard l(sperre);
        ++sofort;
    }
    void neu_zeichnen_nach(std::chrono::milliseconds v) override {
        std::lock_guard l(sperre);
        nach.push_back(v);
    }
    int anzahl_nach(std::chrono::milliseconds v) {
        std::lock_guard l(sperre);
        return int(std::count(nach.begin(), nach.end(), v));
    }
    void leeren() {
        std::lock_guard l(sperre);
        sofort = 0;
        nach.clear();
    }
};
