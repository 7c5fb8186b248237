#pragma once
// Bytes to standard output unchanged: a Windows C runtime in text mode would turn the line feed
// into CR LF.

#include <string_view>

void standardausgabe(std::string_view bytes);
