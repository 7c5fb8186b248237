#pragma once
// Ergebnis<T>: a value, or the finished German text that a caller shows or stores unchanged.

#include <optional>
#include <string>
#include <utility>
#include <variant>

struct Fehler {
    std::string text;
};

inline Fehler fehler(std::string text) {
    return Fehler{std::move(text)};
}

template <class T>
class [[nodiscard]] Ergebnis {
  public:
    Ergebnis(T wert) : inhalt_(std::in_place_index<0>, std::move(wert)) {}
    Ergebnis(Fehler f) : inhalt_(std::in_place_index<1>, std::move(f)) {}

    bool ok() const { return inhalt_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& wert() & { return std::get<0>(inhalt_); }
    const T& wert() const& { return std::get<0>(inhalt_); }
    T&& wert() && { return std::get<0>(std::move(inhalt_)); }
    T* operator->() { return &wert(); }
    const T* operator->() const { return &wert(); }
    T& operator*() & { return wert(); }
    const T& operator*() const& { return wert(); }

    const std::string& fehler() const { return std::get<1>(inhalt_).text; }
    Fehler als_fehler() const { return std::get<1>(inhalt_); }

  private:
    std::variant<T, Fehler> inhalt_;
};

template <>
class [[nodiscard]] Ergebnis<void> {
  public:
    Ergebnis() = default;
    Ergebnis(Fehler f) : fehler_(std::move(f.text)) {}

    bool ok() const { return !fehler_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& fehler() const { return *fehler_; }
    Fehler als_fehler() const { return Fehler{*fehler_}; }

  private:
    std::optional<std::string> fehler_;
};
