/*
 * Keeps a single deadline under a mutex. Requests can only bring it forward, and once due it is
 * cleared by faellig_nehmen, so the next request sets a new one.
 */
#include "gui/zeichenplan.hpp"

#include <utility>

Zeichenplan::Zeichenplan(std::function<void()> wecken, std::function<Uhr::time_point()> uhr)
    : wecken_(std::move(wecken)), uhr_(std::move(uhr)) {}

void Zeichenplan::neu_zeichnen() {
    neu_zeichnen_nach(std::chrono::milliseconds(0));
}

void Zeichenplan::neu_zeichnen_nach(std::chrono::milliseconds verzoegerung) {
    if (verzoegerung.count() < 0) verzoegerung = std::chrono::milliseconds(0);
    auto zeit = uhr_() + verzoegerung;
    std::lock_guard lock(sperre_);
    // A later request than the one already waiting changes nothing: the loop wakes earlier anyway.
    if (frist_ && *frist_ <= zeit) return;
    frist_ = zeit;
    // Runs with sperre_ held, so wecken_ must not call back into this object: the mutex is not
    // recursive.
    if (!aus_ && wecken_) wecken_();
}

std::optional<Zeichenplan::Uhr::time_point> Zeichenplan::frist() const {
    std::lock_guard lock(sperre_);
    return frist_;
}

bool Zeichenplan::faellig_nehmen(Uhr::time_point jetzt) {
    std::lock_guard lock(sperre_);
    if (!frist_ || *frist_ > jetzt) return false;
    frist_.reset();
    return true;
}

// Taking the lock waits out a wecken_ call in progress.
void Zeichenplan::abschalten() {
    std::lock_guard lock(sperre_);
    aus_ = true;
}
