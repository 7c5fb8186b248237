// anfrage_lesen on any bytes: no crash, and what reads survives writing.
#include "datensaetze/anfrage.hpp"
#include "pruefen.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (auto a = anfrage_lesen(als_text(daten, groesse)))
        rundreise(*a, anfrage_lesen, anfrage_schreiben);
    return 0;
}
