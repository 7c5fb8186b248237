// Server lists as konto.json holds them (text) and as the management service sends them (a
// parsed value, where the last of two equal keys counts), and konto.json's whole record.
#include "datensaetze/daten.hpp"
#include "datensaetze/server.hpp"
#include "pruefen.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    std::string_view text = als_text(daten, groesse);
    if (auto liste = server_lesen(text))
        rundreise(*liste, server_lesen, json::kompakt<std::vector<Server>>);
    if (auto d = json::aus_text<Daten>(text)) rundreise_json(*d);
    if (auto w = json::parsen(text); w && w->art == json::Wert::Art::Liste) {
        // A repeated key counts once here; what is written back has none, so text reading agrees.
        std::vector<Server> aus_antwort;
        for (const json::Wert& e : w->liste) {
            auto s = server_aus_wert(e);
            if (!s) return 0;
            aus_antwort.push_back(std::move(*s));
        }
        rundreise(aus_antwort, server_lesen, json::kompakt<std::vector<Server>>);
    }
    return 0;
}
