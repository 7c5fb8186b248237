#pragma once
// The address loop that connecting and listening share on both sides: resolve host:port, then
// try the addresses in the resolver's order until one takes. Each side supplies the system's
// steps in its netz.cpp; only those files include this header.

#include "grundlagen/ergebnis.hpp"
#include "netz.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace plattform {

// One address of the resolver's answer, copied out of its list: what socket() and
// connect()/bind() take.
struct Adresse {
    int familie = 0;
    int typ = 0;
    int protokoll = 0;
    alignas(8) unsigned char roh[128] = {}; // a sockaddr; the size of sockaddr_storage
    std::size_t laenge = 0;
};

// Copies the resolver's list: both sides' `addrinfo` carry the same fields.
template <class Eintrag>
std::vector<Adresse> adressen_kopieren(const Eintrag* liste) {
    std::vector<Adresse> adressen;
    for (const Eintrag* e = liste; e; e = e->ai_next) {
        Adresse a{e->ai_family, e->ai_socktype, e->ai_protocol};
        if (e->ai_addrlen > sizeof a.roh) continue; // longer than any sockaddr
        std::memcpy(a.roh, e->ai_addr, e->ai_addrlen);
        a.laenge = e->ai_addrlen;
        adressen.push_back(a);
    }
    return adressen;
}

// Each side's steps.

// Resolves host:port for TCP (`passiv`: for binding). Error: the resolver's text.
Ergebnis<std::vector<Adresse>> adressen_aufloesen(const std::string& host, std::uint16_t port,
                                                  bool passiv);
// A new socket for the address, not inherited by started programs: 0, or the system's code.
int socket_anlegen(const Adresse& a, Socket& aus);

// The loop: a new socket for each address, then `schritt` on it (0 when it took, else the
// system's code). Gives the first socket that took; else the system's text for the code of the
// last attempt, or of `ohne_adresse` when there was none to try.
Ergebnis<Socket>
adressen_durchgehen(const std::string& host, std::uint16_t port, bool passiv, int ohne_adresse,
                    const std::function<int(SocketNummer, const Adresse&)>& schritt);

} // namespace plattform
