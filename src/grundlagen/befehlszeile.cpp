#include "grundlagen/befehlszeile.hpp"

namespace grundlagen {

std::string argument_quoten(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos)
        return std::string(argument);
    std::string aus = "\"";
    size_t schraege = 0; // backslashes seen since the last other character
    for (char c : argument) {
        if (c == '\\') {
            ++schraege;
            continue;
        }
        // Backslashes count only before a quote: there each one is doubled and the quote escaped.
        if (c == '"')
            aus.append(schraege * 2 + 1, '\\');
        else
            aus.append(schraege, '\\');
        schraege = 0;
        aus += c;
    }
    // Before the closing quote they are doubled too, so that it still closes.
    aus.append(schraege * 2, '\\');
    aus += '"';
    return aus;
}

std::string befehlszeile_bauen(std::string_view programm,
                               const std::vector<std::string>& argumente) {
    std::string zeile = "\"";
    zeile += programm;
    zeile += '"';
    for (const auto& a : argumente) {
        zeile += ' ';
        zeile += argument_quoten(a);
    }
    return zeile;
}

} // namespace grundlagen
