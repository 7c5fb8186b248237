#pragma once
// Besitz: owns one handle or descriptor and closes it in its destructor.

#include <utility>

namespace plattform {

template <class H, auto Schliessen, H Leer>
class Besitz {
  public:
    Besitz() = default;
    explicit Besitz(H h) : h_(h) {}
    Besitz(const Besitz&) = delete;
    Besitz& operator=(const Besitz&) = delete;
    Besitz(Besitz&& o) noexcept : h_(std::exchange(o.h_, Leer)) {}
    Besitz& operator=(Besitz&& o) noexcept {
        if (this != &o) {
            zuruecksetzen();
            h_ = std::exchange(o.h_, Leer);
        }
        return *this;
    }
    ~Besitz() { zuruecksetzen(); }

    H get() const { return h_; }
    bool gueltig() const { return h_ != Leer; }
    explicit operator bool() const { return gueltig(); }
    H freigeben() { return std::exchange(h_, Leer); }
    void zuruecksetzen(H neu = Leer) {
        if (h_ != Leer) Schliessen(h_);
        h_ = neu;
    }

  private:
    H h_ = Leer;
};

} // namespace plattform
