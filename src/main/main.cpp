// The executable's entry: both roles, window and service, chosen by the first argument. Nothing
// is set up before the choice, so "--version" starts no thread, socket or window.
#include "main/befehle.hpp"
#include "plattform/plattform.hpp"

#include <optional>
#include <string>

namespace {
// The C runtime has split the command line by its rules; only the first argument counts.
int starten(int argc, plattform::Argumentzeichen** argv) {
    auto erstes = plattform::erstes_argument(argc, argv);
    return befehl_ausfuehren(erstes ? std::optional<std::string_view>(*erstes) : std::nullopt);
}
} // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
    return starten(argc, argv);
}
#else
int main(int argc, char** argv) {
    return starten(argc, argv);
}
#endif
