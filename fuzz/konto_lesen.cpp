// konto.json of any content: read whole or not at all, never a crash.
#include "konto/konto_datei.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    auto d = daten_aus_text(std::string_view(reinterpret_cast<const char*>(daten), groesse));
    if (d) {
        // What was read must survive a write and a second read unchanged (secrets in clear here).
        auto wieder = json::aus_text<Daten>(json::eingerueckt(*d));
        if (!wieder || !(*wieder == *d)) __builtin_trap();
    }
    return 0;
}
