#pragma once
// Quoting for texts placed inside a single-quoted PowerShell string.

#include <string>
#include <string_view>

// Doubles every character that would end a single-quoted PowerShell string: the apostrophe and
// the typographic single quotes U+2018, U+2019, U+201A and U+201B, each as itself.
std::string hochkommas_verdoppeln(std::string_view text);
