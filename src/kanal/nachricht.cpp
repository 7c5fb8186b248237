// The message channel: a queue under a mutex that is held only for a push or a pop.
#include "kanal/nachricht.hpp"

#include <deque>
#include <mutex>

namespace kanal_detail {
struct Kanal {
    std::mutex sperre;
    std::deque<Nachricht> schlange;
    bool empfaenger_da = true;
};
} // namespace kanal_detail

Sender::Sender(std::shared_ptr<kanal_detail::Kanal> k) : k_(std::move(k)) {}
Sender::Sender(const Sender& o) = default;
Sender& Sender::operator=(const Sender& o) = default;
Sender::Sender(Sender&& o) noexcept = default;
Sender& Sender::operator=(Sender&& o) noexcept = default;
Sender::~Sender() = default;

bool Sender::senden(Nachricht nachricht) const {
    if (!k_) return false;
    std::lock_guard l(k_->sperre);
    if (!k_->empfaenger_da) return false;
    k_->schlange.push_back(std::move(nachricht));
    return true;
}

Empfaenger& Empfaenger::operator=(Empfaenger&& o) noexcept {
    if (this != &o) {
        schliessen();
        k_ = std::move(o.k_);
    }
    return *this;
}

Empfaenger::~Empfaenger() {
    schliessen();
}

// Messages still waiting go with the window; later sends are dropped at once.
void Empfaenger::schliessen() {
    if (!k_) return;
    std::deque<Nachricht> rest;
    {
        std::lock_guard l(k_->sperre);
        k_->empfaenger_da = false;
        rest.swap(k_->schlange);
    }
    k_.reset();
}

std::optional<Nachricht> Empfaenger::empfangen() {
    if (!k_) return std::nullopt;
    std::lock_guard l(k_->sperre);
    if (k_->schlange.empty()) return std::nullopt;
    Nachricht n = std::move(k_->schlange.front());
    k_->schlange.pop_front();
    return n;
}

std::pair<Sender, Empfaenger> kanal() {
    auto k = std::make_shared<kanal_detail::Kanal>();
    return {Sender(k), Empfaenger(k)};
}
