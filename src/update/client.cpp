#include "update/client.hpp"

using namespace std::chrono_literals;

Ergebnis<http::Client> update_client(const Einstellungen& e) {
    return http::Client::bauen({.gesamt = 600s, .verbinden = 15s, .test_ca = e.test_ca});
}
