#include "update/version.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace {
bool ziffer(char c) {
    return c >= '0' && c <= '9';
}

std::uint64_t folge_wert(std::string_view folge) {
    constexpr auto MAX = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t wert = 0;
    for (char c : folge) {
        auto z = static_cast<std::uint64_t>(c - '0');
        if (wert > (MAX - z) / 10) return 0;
        wert = wert * 10 + z;
    }
    return wert;
}
// CON, PRN, AUX, NUL, COM0-COM9 and LPT0-LPT9 in any case: Windows opens the device, with or
// without an extension, instead of a file in the download folder.
bool geraetename(std::string_view stamm) {
    auto gross = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    std::string s;
    for (char c : stamm)
        s += gross(c);
    if (s == "CON" || s == "PRN" || s == "AUX" || s == "NUL") return true;
    return s.size() == 4 && (s.starts_with("COM") || s.starts_with("LPT")) && ziffer(s[3]);
}
} // namespace

Ziffernfolgen::Iterator::Iterator(std::string_view text, size_t pos) : text_(text) {
    suchen(pos);
}

void Ziffernfolgen::Iterator::suchen(size_t ab) {
    anfang_ = ab;
    while (anfang_ < text_.size() && !ziffer(text_[anfang_]))
        ++anfang_;
    ende_ = anfang_;
    while (ende_ < text_.size() && ziffer(text_[ende_]))
        ++ende_;
}

Ziffernfolgen::Iterator& Ziffernfolgen::Iterator::operator++() {
    suchen(ende_);
    return *this;
}

std::vector<std::uint64_t> versions_zahlen(std::string_view text) {
    std::vector<std::uint64_t> zahlen;
    for (std::string_view folge : ziffernfolgen(text))
        zahlen.push_back(folge_wert(folge));
    return zahlen;
}

std::strong_ordering versionen_vergleichen(std::string_view angeboten, std::string_view eigene) {
    auto a = versions_zahlen(angeboten);
    auto b = versions_zahlen(eigene);
    size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        std::uint64_t x = i < a.size() ? a[i] : 0;
        std::uint64_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x <=> y;
    }
    return std::strong_ordering::equal;
}

bool dateiname_gueltig(std::string_view name) {
    if (name.empty()) return false;
    bool zeichen_erlaubt = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || ziffer(c) || c == '.' ||
               c == '_' || c == '-';
    });
    // Windows drops trailing dots ("setup.exe." is setup.exe), "." and ".." are folders, and
    // a URL client collapses them as path segments; a name ending in a dot covers all three.
    if (!zeichen_erlaubt || name.back() == '.') return false;
    return !geraetename(name.substr(0, name.find('.')));
}
