/*
 * Builds the updater's HTTP client with limits long enough for a download; update_suchen sets 20
 * seconds for its own request.
 */
#include "update/client.hpp"

using namespace std::chrono_literals;

Ergebnis<http::Client> update_client(const Einstellungen& e) {
    http::Optionen o;
    o.gesamt = 600s;
    o.verbinden = 15s;
    o.test_ca = e.test_ca;
    return http::Client::bauen(std::move(o));
}
