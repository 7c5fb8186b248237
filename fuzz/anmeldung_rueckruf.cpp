// The sign-in's judgement of a callback request line and its query, fed arbitrary bytes as
// anything on the machine may send them to the loopback port.
#include "kodierung/base64.hpp"
#include "konto/anmeldung_werte.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
    std::string_view zeile(reinterpret_cast<const char*>(daten), laenge);
    for (bool vollstaendig : {true, false}) {
        if (auto query = rueckruf_query(zeile, vollstaendig)) {
            (void)query_wert(*query, "state");
            (void)query_wert(*query, "code");
        }
    }
    (void)query_wert(zeile, "state");
    if (auto teil = jwt_nutzdaten(zeile))
        if (auto bytes = base64url_dekodieren(*teil))
            if (auto claims = claims_lesen(*bytes)) (void)anzeigename_lesen(*claims);
    return 0;
}
