/*
 * Lends each new socket to the caller's step as a bare number and gives up ownership only of the
 * one that succeeds.
 */
#include "adressen.hpp"

#include "plattform.hpp"

namespace plattform {

Ergebnis<Socket>
adressen_durchgehen(const std::string& host, std::uint16_t port, bool passiv, int ohne_adresse,
                    const std::function<int(SocketNummer, const Adresse&)>& schritt) {
    auto adressen = adressen_aufloesen(host, port, passiv);
    if (!adressen) return adressen.als_fehler();
    int letzter = ohne_adresse;
    for (const Adresse& a : *adressen) {
        // Declared inside the loop, so a refused address's socket is closed before the next one is
        // opened.
        Socket s;
        letzter = socket_anlegen(a, s);
        if (letzter != 0) continue;
        letzter = schritt(s.get(), a);
        if (letzter == 0) return s;
    }
    return fehler(systemfehler_text(letzter));
}

} // namespace plattform
