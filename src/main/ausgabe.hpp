#pragma once
// Bytes to standard output or standard error unchanged: a Windows C runtime in text mode would turn
// the line feed into CR LF.

#include <string_view>

void standardausgabe(std::string_view bytes);
void fehlerausgabe(std::string_view bytes);
