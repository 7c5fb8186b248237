// The manifest reader on arbitrary bytes: it must refuse or read, never crash, and read the
// same bytes the same way twice.
#include "datensaetze/manifest.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    std::string_view text(reinterpret_cast<const char*>(daten), groesse);
    auto erstes = manifest_lesen(text);
    auto zweites = manifest_lesen(text);
    if (erstes != zweites) std::abort();
    return 0;
}
