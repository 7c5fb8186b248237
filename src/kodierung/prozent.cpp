/*
 * Escapes text byte by byte for use in a URL or a form body. Both encoders share one set of plain
 * characters and one escape writer; they part over "~", "*" and the space, which becomes "%20" in
 * one and "+" in the other.
 */
#include "kodierung/prozent.hpp"

namespace {

bool ungekuerzt(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

void prozent(std::string& aus, unsigned char c) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    aus += '%';
    // High half first: byte 0xC3 picks entries 12 and 3, giving "%C3".
    aus += HEX[c >> 4];
    aus += HEX[c & 0xF];
}

} // namespace

std::string prozent_kodieren(std::string_view text) {
    std::string aus;
    aus.reserve(text.size());
    for (char z : text) {
        auto c = static_cast<unsigned char>(z);
        if (ungekuerzt(c) || c == '~') {
            aus += z;
        } else {
            prozent(aus, c);
        }
    }
    return aus;
}

std::string form_kodieren(std::string_view text) {
    std::string aus;
    for (char z : text) {
        auto c = static_cast<unsigned char>(z);
        if (ungekuerzt(c) || c == '*') {
            aus += z;
        } else if (c == ' ') {
            aus += '+';
        } else {
            prozent(aus, c);
        }
    }
    return aus;
}
