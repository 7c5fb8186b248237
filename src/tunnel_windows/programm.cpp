// Finding and running the AmneziaWG programs.
#include "grundlagen/leerraum.hpp"
#include "grundlagen/utf8.hpp"
#include "plattform/plattform.hpp"
#include "tunnel_windows/amneziawg.hpp"

std::optional<std::string> programm_finden(std::string_view datei) {
    using plattform::pfad_verbinden;
    std::vector<std::string> kandidaten;
    // The order of the list is the order of preference, so a copy beside the program wins over an
    // installed one. Without a known program path, only the installed locations are tried.
    if (auto exe = plattform::programm_pfad()) {
        if (auto ordner = plattform::elternordner(*exe)) {
            kandidaten.push_back(pfad_verbinden(pfad_verbinden(*ordner, "amneziawg"), datei));
            kandidaten.push_back(pfad_verbinden(*ordner, datei));
        }
    }
    // In a 32-bit process on 64-bit Windows, ProgramFiles names the x86 folder and ProgramW6432
    // the 64-bit one.
    for (const char* variable : {"ProgramFiles", "ProgramW6432"}) {
        if (auto wert = plattform::umgebung(variable))
            kandidaten.push_back(pfad_verbinden(pfad_verbinden(*wert, "AmneziaWG"), datei));
    }
    for (auto& k : kandidaten)
        if (plattform::existiert(k)) return k;
    return std::nullopt;
}

Ergebnis<std::string> programm_ausfuehren(const std::string& pfad,
                                          const std::vector<std::string>& argumente) {
    auto ausgang = plattform::prozess_ausfuehren(pfad, argumente, PROGRAMM_GRENZE_MS);
    if (!ausgang) return ausgang.als_fehler();
    // The error text can be empty here, and tunnel_aufbauen then puts its own message in place.
    // The std::string is built before the temporary from utf8_ersetzen goes away.
    if (ausgang->code != 0)
        return fehler(
            std::string(grundlagen::ohne_leerraum(grundlagen::utf8_ersetzen(ausgang->fehler))));
    return grundlagen::utf8_ersetzen(ausgang->ausgabe);
}
