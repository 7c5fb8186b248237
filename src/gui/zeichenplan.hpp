#pragma once
// The window's side of the toolkit context: repaint requests from any thread, and the loop's
// question of when the next frame is due. The loop sleeps until the earliest requested time;
// a request that moves it earlier wakes the loop.

#include "kanal/werkzeugkontext.hpp"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

class Zeichenplan : public Werkzeugkontext {
  public:
    using Uhr = std::chrono::steady_clock;

    // `wecken` ends the loop's wait; it is called under the plan's lock, never after abschalten.
    explicit Zeichenplan(std::function<void()> wecken,
                         std::function<Uhr::time_point()> uhr = Uhr::now);

    void neu_zeichnen() override;
    void neu_zeichnen_nach(std::chrono::milliseconds verzoegerung) override;

    // The earliest requested frame, absent when nothing is requested.
    std::optional<Uhr::time_point> frist() const;
    // True when a requested frame is due at `jetzt`; that request is then used up.
    bool faellig_nehmen(Uhr::time_point jetzt);
    // From now on requests only note their time: the window that would be woken is gone.
    void abschalten();

  private:
    mutable std::mutex sperre_;
    std::optional<Uhr::time_point> frist_;
    std::function<void()> wecken_;
    std::function<Uhr::time_point()> uhr_;
    bool aus_ = false;
};
