// status_lesen on any bytes: no crash, and what reads survives writing.
#include "datensaetze/status.hpp"
#include "pruefen.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (auto s = status_lesen(als_text(daten, groesse)))
        rundreise(*s, status_lesen, status_schreiben);
    return 0;
}
