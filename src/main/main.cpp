// The executable's entry: both roles, window and service, chosen by the first argument. Nothing
// is set up before the choice, so "--version" starts no thread, socket or window.
#include "main/befehle.hpp"

#include <optional>
#include <string>

#if defined(_WIN32)
#include "plattform/windows/breit.hpp"

// The C runtime has split the command line by its rules; only the first argument counts.
int wmain(int argc, wchar_t** argv) {
    std::optional<std::string> erstes;
    if (argc > 1) erstes = plattform::win::schmal(argv[1]);
    return befehl_ausfuehren(erstes ? std::optional<std::string_view>(*erstes) : std::nullopt);
}
#else
int main(int argc, char** argv) {
    return befehl_ausfuehren(argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt);
}
#endif
