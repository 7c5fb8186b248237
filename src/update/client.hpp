#pragma once
// The updater's HTTP client, built anew by each job.

#include "einstellungen/einstellungen.hpp"
#include "http/http.hpp"

// 600 seconds per exchange, 15 seconds to set up the connection, the shared client's roots,
// proxy handling and User-Agent.
Ergebnis<http::Client> update_client(const Einstellungen& e = Einstellungen::vom_build());
