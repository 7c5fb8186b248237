#pragma once
// The settings fixed at build time, as one value. Operations take what they reach from it, so
// tests can point them at their own loopback ports; the program itself uses `vom_build()`.

#include <cstdint>
#include <string>

// The program's version, as the project's build names it.
extern const char VERSION[];
inline constexpr const char* CLIENT_ID = "veltovpn-app";
// The sign-in's loopback port, where the browser comes back with the code.
inline constexpr std::uint16_t ANMELDE_PORT = 43124;
// The Windows service's name: the service registers under it, and the window asks the control
// manager for its process.
inline constexpr const char* DIENST_NAME = "VeltoVPN";

struct Einstellungen {
    std::string id_basis;          // sign-in service, host only
    std::string api_basis;         // management service, ".../vpn/v1"
    std::string update_url;        // signed version description
    std::string download_basis;    // ends in "/"
    std::string update_schluessel; // Ed25519 public key, base64
    std::string test_ca;           // PEM file trusted in addition (test builds only)
    std::string dienst_host = "127.0.0.1";
    std::uint16_t dienst_port = 47391;
    std::uint16_t rueckruf_port = ANMELDE_PORT;
    std::uint32_t api_zeitlimit_ms = 20000; // whole exchange with sign-in and management service

    static const Einstellungen& vom_build();
};
