#include "grundlagen/powershell.hpp"

std::string hochkommas_verdoppeln(std::string_view text) {
    std::string aus;
    aus.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') {
            aus += "''";
            continue;
        }
        // U+2018..U+201B are E2 80 98..9B in UTF-8; the sequence stands for nothing else.
        if (i + 2 < text.size() && text[i] == '\xE2' && text[i + 1] == '\x80') {
            auto c = static_cast<unsigned char>(text[i + 2]);
            if (c >= 0x98 && c <= 0x9B) {
                std::string_view zeichen = text.substr(i, 3);
                aus += zeichen;
                aus += zeichen;
                i += 2;
                continue;
            }
        }
        aus += text[i];
    }
    return aus;
}
