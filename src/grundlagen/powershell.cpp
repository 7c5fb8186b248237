#include "grundlagen/powershell.hpp"

#include "grundlagen/utf8.hpp"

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

std::string pfad_fuer_powershell(std::string_view pfad) {
    return hochkommas_verdoppeln(grundlagen::utf8_ersetzen(pfad));
}

std::string start_process(const Prozessstart& start) {
    std::string befehl = "Start-Process -FilePath '" + pfad_fuer_powershell(start.pfad) + "'";
    if (!start.argument.empty())
        befehl += " -ArgumentList '" + hochkommas_verdoppeln(start.argument) + "'";
    if (start.erhoeht_abwarten) befehl += " -Verb RunAs -Wait";
    if (start.fenster_verborgen) befehl += " -WindowStyle Hidden";
    return befehl;
}

std::vector<std::string> powershell_argumente(std::string befehl) {
    return {"-NoProfile", "-WindowStyle", "Hidden", "-Command", std::move(befehl)};
}
