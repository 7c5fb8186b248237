/*
 * Converts text between UTF-8 and UTF-16 for the Win32 calls. Towards UTF-16 the system does the
 * work and rejects ill-formed input; towards UTF-8 one hand-written decoder serves both a strict
 * and a replacing variant, which differ only in how they treat a lone surrogate.
 */
#include "breit.hpp"

#include "../plattform.hpp"

#include <windows.h>

namespace plattform::win {

std::optional<std::wstring> breit(std::string_view utf8) {
    // MultiByteToWideChar reports a length of zero as an error, so empty text is answered before
    // it.
    if (utf8.empty()) return std::wstring();
    // The first call only measures; the second fills a buffer of exactly that many units.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring aus(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        aus.data(), n);
    return aus;
}

Ergebnis<std::wstring> breit_oder_fehler(std::string_view utf8) {
    auto w = breit(utf8);
    if (!w) return fehler(systemfehler_text(ERROR_NO_UNICODE_TRANSLATION));
    return std::move(*w);
}

namespace {
std::optional<std::string> wandeln(std::wstring_view utf16, bool streng) {
    std::string aus;
    aus.reserve(utf16.size());
    auto anhaengen = [&](char32_t c) {
        if (c < 0x80) {
            aus += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9 becomes C3 A9: the top bits go into the lead byte, the low six into the next.
            aus += static_cast<char>(0xC0 | (c >> 6));
            aus += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            aus += static_cast<char>(0xE0 | (c >> 12));
            aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            aus += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            aus += static_cast<char>(0xF0 | (c >> 18));
            aus += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            aus += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    // Decoded by hand: WideCharToMultiByte's handling of lone surrogates differs between
    // Windows versions and Wine.
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = static_cast<char16_t>(utf16[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() &&
            static_cast<char16_t>(utf16[i + 1]) >= 0xDC00 &&
            static_cast<char16_t>(utf16[i + 1]) <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra step of i
            // keeps the low half from being read again as a lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(utf16[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (streng) return std::nullopt;
            c = 0xFFFD;
        }
        anhaengen(c);
    }
    return aus;
}
} // namespace

std::optional<std::string> schmal(std::wstring_view utf16) {
    return wandeln(utf16, true);
}
std::string schmal_ersetzen(std::wstring_view utf16) {
    // Without `streng` the decoder has no absent result, so the dereference needs no check.
    return *wandeln(utf16, false);
}

} // namespace plattform::win
