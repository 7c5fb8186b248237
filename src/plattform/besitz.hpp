#pragma once
// Besitz: owns one handle or descriptor and closes it in its destructor.

#include <utility>

namespace plattform {

// Keeps the calling thread's last error (errno; on Windows also GetLastError) from its
// construction to its destruction. A handle closed on the way out of a failed call must not
// overwrite the code that the caller reads next.
class Fehlerstand {
  public:
    Fehlerstand() noexcept;
    ~Fehlerstand();
    Fehlerstand(const Fehlerstand&) = delete;
    Fehlerstand& operator=(const Fehlerstand&) = delete;

  private:
    int errno_ = 0;
    [[maybe_unused]] unsigned long system_ = 0; // GetLastError; unused on POSIX
};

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
        if (h_ != Leer) {
            Fehlerstand bleibt;
            Schliessen(h_);
        }
        h_ = neu;
    }

  private:
    H h_ = Leer;
};

} // namespace plattform
