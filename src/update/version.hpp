#pragma once
// Version texts as lists of numbers, and the file-name rule of the offered downloads.

#include <compare>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

// The maximal runs of ASCII digits of a text, in order; every other character separates.
class Ziffernfolgen {
  public:
    class Iterator {
      public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(std::string_view text, size_t pos);
        std::string_view operator*() const { return text_.substr(anfang_, ende_ - anfang_); }
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator alt = *this;
            ++*this;
            return alt;
        }
        bool operator==(std::default_sentinel_t) const { return anfang_ >= text_.size(); }

      private:
        void suchen(size_t ab);
        std::string_view text_;
        size_t anfang_ = 0, ende_ = 0;
    };

    explicit Ziffernfolgen(std::string_view text) : text_(text) {}
    Iterator begin() const { return Iterator(text_, 0); }
    std::default_sentinel_t end() const { return {}; }

  private:
    std::string_view text_;
};

inline Ziffernfolgen ziffernfolgen(std::string_view text) {
    return Ziffernfolgen(text);
}

// Each digit run read as a decimal number; a run too large for 64 bits counts as 0.
std::vector<std::uint64_t> versions_zahlen(std::string_view text);

// Position by position, a missing number counting as 0; greater means `angeboten` is newer.
std::strong_ordering versionen_vergleichen(std::string_view angeboten, std::string_view eigene);

// Not empty, and only ASCII letters, digits, ".", "_" and "-": such a name needs no encoding in
// a URL and cannot leave the download folder. It must not end in a dot (so "." and ".." fail
// too), and its part before the first dot must not be a Windows device name (CON, PRN, AUX,
// NUL, COM0-COM9, LPT0-LPT9, any case).
bool dateiname_gueltig(std::string_view name);
