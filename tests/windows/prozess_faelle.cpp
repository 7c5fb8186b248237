// Processes: quoting round trips, exit codes, both pipes, standard input, start failures.
#include <windows.h>
// after windows.h
#include "grundlagen/befehlszeile.hpp"
#include "plattform/plattform.hpp"
#include "plattform/windows/besitz.hpp"
#include "plattform/windows/breit.hpp"
#include "pruefung.hpp"

#include <shellapi.h>
#include <string>
#include <vector>

namespace {
// Tests starting processes, mostly by having the test program start itself with "--kind" and a
// mode that makes the child echo arguments, exit with a code, fill its pipes or sleep. The list of
// difficult arguments is shared by two cases: one sends the built command line through
// CommandLineToArgvW, the other through a real child. Results come back as exit code and captured
// output, except for the detached process, which leaves a file as its sign of life.
const std::vector<std::string> SCHWIERIGE_ARGUMENTE = {
    "",
    "einfach",
    "mit leer",
    "tab\there",
    "an\"fuehrung",
    "\"",
    "\"\"",
    "ende\\",
    "ende\\\\",
    "\\\"",
    "a\\\\\\\"b",
    "\\\\server\\share\\",
    " ",
    "zeilen\nbruch",
    "ä ö ü – …",
    "C:\\Program Files\\x.exe",
    "a\\b c\\",
    "--binPath=\"C:\\x y\\v.exe\" --dienst",
};

// Hex keeps one argument per line even if it contains a line break, and an empty argument becomes
// an empty line. The bytes are read as unsigned char, since a negative char would print as
// "ffffffc3" instead of "c3".
std::string hex(const std::string& s) {
    std::string aus;
    char zwei[3];
    for (unsigned char c : s) {
        std::snprintf(zwei, sizeof zwei, "%02x", c);
        aus += zwei;
    }
    return aus;
}
std::string selbst() {
    return plattform::programm_pfad().value_or("");
}
} // namespace

FALL(quoten_kommt_durch_commandlinetoargvw_unveraendert_zurueck) {
    std::string zeile =
        grundlagen::befehlszeile_bauen("C:\\Program Files\\x.exe", SCHWIERIGE_ARGUMENTE);
    auto w = plattform::win::breit(zeile);
    PRUEFE(w.has_value());
    int n = 0;
    LPWSTR* argv = CommandLineToArgvW(w->c_str(), &n);
    PRUEFE(argv != nullptr);
    if (argv == nullptr) return;
    // CommandLineToArgvW returns a single block for array and strings, to be freed once with
    // LocalFree.
    plattform::win::Lokal<LPWSTR> argumente(argv);
    // One more than the list, because argv[0] is the program; argument i therefore matches list
    // entry i - 1.
    PRUEFE_GLEICH(n, static_cast<int>(SCHWIERIGE_ARGUMENTE.size()) + 1);
    PRUEFE_GLEICH(plattform::win::schmal(argv[0]).value_or("?"),
                  std::string("C:\\Program Files\\x.exe"));
    // Bounded by both counts, as the check above does not stop the case when they differ.
    for (int i = 1; i < n && i <= static_cast<int>(SCHWIERIGE_ARGUMENTE.size()); ++i)
        PRUEFE_GLEICH(plattform::win::schmal(argv[i]).value_or("?"), SCHWIERIGE_ARGUMENTE[i - 1]);
}

FALL(argumente_erreichen_das_kind_unveraendert) {
    std::vector<std::string> args = {"--kind", "argumente"};
    args.insert(args.end(), SCHWIERIGE_ARGUMENTE.begin(), SCHWIERIGE_ARGUMENTE.end());
    auto r = plattform::prozess_ausfuehren(selbst(), args);
    PRUEFE(r.ok());
    if (!r) return;
    std::string erwartet;
    for (auto& a : SCHWIERIGE_ARGUMENTE)
        erwartet += hex(a) + "\n";
    PRUEFE_GLEICH(r->ausgabe, erwartet);
    PRUEFE_GLEICH(r->code, 0);
}

FALL(exitcodes_kommen_an) {
    // 1067 does not fit in 8 bits; a code cut to one byte would arrive as 43.
    for (int code : {0, 1, 3, 255, 1067}) {
        auto r = plattform::prozess_ausfuehren(selbst(), {"--kind", "code", std::to_string(code)});
        PRUEFE(r.ok());
        if (r) PRUEFE_GLEICH(r->code, code);
    }
}

FALL(beide_ausgaben_werden_zugleich_gelesen) {
    // Far more than a pipe buffer on each side.
    auto r = plattform::prozess_ausfuehren(selbst(), {"--kind", "viel", "1048576"});
    PRUEFE(r.ok());
    if (!r) return;
    PRUEFE_GLEICH(r->ausgabe.size(), size_t{1048576});
    PRUEFE_GLEICH(r->fehler.size(), size_t{1048576});
    PRUEFE(r->ausgabe.find_first_not_of('a') == std::string::npos);
    PRUEFE(r->fehler.find_first_not_of('e') == std::string::npos);
}

FALL(standardeingabe_ist_leer) {
    auto r = plattform::prozess_ausfuehren(selbst(), {"--kind", "eingabe"});
    PRUEFE(r.ok());
    if (r) PRUEFE_GLEICH(r->ausgabe, std::string("leer"));
}

FALL(fehlendes_programm_gibt_den_systemtext) {
    auto r = plattform::prozess_ausfuehren("veltovpn-gibt-es-nicht.exe", {"x"});
    PRUEFE(!r.ok());
    if (!r) PRUEFE(r.fehler().find("(os error 2)") != std::string::npos);
}

FALL(programm_wird_ueber_path_gefunden) {
    // cmd.exe lives in the system folder, found without a path and without ".exe".
    auto r = plattform::prozess_ausfuehren("cmd", {"/c", "exit 7"});
    PRUEFE(r.ok());
    if (r) PRUEFE_GLEICH(r->code, 7);
}

FALL(abgeloester_prozess_laeuft_ohne_warten) {
    std::string marke = plattform::pfad_verbinden(plattform::ordner_temp(), "velto-abgeloest.txt");
    // A file left by an earlier run would pass the check without any child.
    plattform::datei_loeschen(marke);
    auto r = plattform::prozess_abloesen(selbst(), {"--kind", "datei", marke});
    PRUEFE(r.ok());
    // Polls for up to 100 * 50 ms, about 5 seconds, because nothing here waits for the child
    // itself.
    for (int i = 0; i < 100 && !plattform::existiert(marke); ++i)
        Sleep(50);
    PRUEFE(plattform::existiert(marke));
    plattform::datei_loeschen(marke);
}

FALL(programm_ueber_der_grenze_wird_beendet) {
    // Reaching the limit is no start failure: the result is ok, with a nonzero code. A child that
    // ends in time keeps its own code, as the 4 below shows.
    auto r = plattform::prozess_ausfuehren(selbst(), {"--kind", "schlafen", "30000"}, 300);
    PRUEFE(r.ok());
    if (r) PRUEFE(r->code != 0);
    auto schnell = plattform::prozess_ausfuehren(selbst(), {"--kind", "code", "4"}, 30000);
    PRUEFE(schnell.ok() && schnell->code == 4);
}
