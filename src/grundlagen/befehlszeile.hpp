#pragma once
// Windows command lines: arguments quoted so that the Microsoft C runtime (and
// CommandLineToArgvW) read each one back unchanged. Portable, so both sides test it.

#include <string>
#include <string_view>
#include <vector>

namespace grundlagen {

// One argument; left bare when it is not empty and holds no space, tab, line break or quote.
std::string argument_quoten(std::string_view argument);

// The program, always between quotes (a Windows path holds no quote), then each argument.
std::string befehlszeile_bauen(std::string_view programm,
                               const std::vector<std::string>& argumente);

} // namespace grundlagen
