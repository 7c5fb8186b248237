// Listening sockets from /proc/net/tcp; the service's owners are root and this user.
#include "gegenstelle.hpp"

#include "../plattform.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plattform {

namespace {

constexpr std::string_view TCP_LISTEN = "0A";

// The next field separated by spaces; empty at the end of the line.
std::string_view feld(std::string_view& zeile) {
    std::size_t anfang = zeile.find_first_not_of(' ');
    if (anfang == std::string_view::npos) {
        zeile = {};
        return {};
    }
    zeile.remove_prefix(anfang);
    std::size_t ende = std::min(zeile.find(' '), zeile.size());
    std::string_view f = zeile.substr(0, ende);
    zeile.remove_prefix(ende);
    return f;
}

template <class T>
bool zahl(std::string_view text, int basis, T& aus) {
    auto [rest, fehlercode] = std::from_chars(text.data(), text.data() + text.size(), aus, basis);
    return fehlercode == std::errc() && rest == text.data() + text.size() && !text.empty();
}

// "0100007F:B91F": the address as the kernel holds it in memory (network order, printed as a
// native word), the port already in host order.
bool endpunkt_lesen(std::string_view text, Endpunkt4& aus) {
    std::size_t doppelpunkt = text.find(':');
    if (doppelpunkt != 8) return false;
    std::uint32_t roh = 0;
    std::uint16_t port = 0;
    if (!zahl(text.substr(0, 8), 16, roh) || !zahl(text.substr(9), 16, port)) return false;
    aus = Endpunkt4{ntohl(roh), port};
    return true;
}

} // namespace

std::vector<Lauschsocket> lauschsockets_lesen(std::string_view text) {
    std::vector<Lauschsocket> liste;
    // Fields: sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
    while (!text.empty()) {
        std::size_t lf = std::min(text.find('\n'), text.size());
        std::string_view zeile = text.substr(0, lf);
        text.remove_prefix(std::min(lf + 1, text.size()));
        std::string_view f[8];
        for (auto& x : f)
            x = feld(zeile);
        Lauschsocket l;
        if (f[3] != TCP_LISTEN || !endpunkt_lesen(f[1], l.ort) || !zahl(f[7], 10, l.besitzer))
            continue; // the header line, other states, anything unreadable
        liste.push_back(l);
    }
    return liste;
}

Ergebnis<Endpunkt4> gegenstelle(SocketNummer s) {
    sockaddr_storage adresse{};
    socklen_t laenge = sizeof adresse;
    if (::getpeername(static_cast<int>(s), reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0)
        return fehler(letzter_systemfehler());
    if (adresse.ss_family != AF_INET) return fehler(systemfehler_text(EAFNOSUPPORT));
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&adresse);
    return Endpunkt4{ntohl(v4->sin_addr.s_addr), ntohs(v4->sin_port)};
}

Ergebnis<std::vector<Lauschsocket>> tcp_lauschsockets() {
    auto text = datei_lesen("/proc/net/tcp");
    if (!text) return text.als_fehler();
    return lauschsockets_lesen(*text);
}

Ergebnis<std::vector<std::uint64_t>> dienst_besitzer(std::string_view) {
    std::vector<std::uint64_t> besitzer{0};
    if (::geteuid() != 0) besitzer.push_back(::geteuid());
    return besitzer;
}

} // namespace plattform
