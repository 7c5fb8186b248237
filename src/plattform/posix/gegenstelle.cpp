// Listening sockets and the ends of one connection from the kernel (netlink socket diagnostics,
// else /proc/net/tcp); the service's owners are root and this user.
//
// What the kernel names as a connection's owner (seen on Linux 6.18): once accepted, the user
// who accepted it; while it still waits in a listener, that listener's user, with inode 0.
// Older kernels name root for a socket that no process holds yet. The window's check therefore
// looks at the listener before the connection (ipc/gegenstelle.cpp).
#include "gegenstelle.hpp"

#include "../plattform.hpp"
#include "besitz.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <functional>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plattform {

namespace {

// The state column: TCP_LISTEN (10) in hex.
constexpr std::string_view LISTEN_TEXT = "0A";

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

// NLMSG_OK, with its unsigned length compared as unsigned: `rest` stays a signed count, so that
// NLMSG_NEXT past the last message makes it negative and ends the loop.
bool nachricht_passt(const nlmsghdr* h, int rest) {
    return rest >= static_cast<int>(sizeof(nlmsghdr)) && h->nlmsg_len >= sizeof(nlmsghdr) &&
           h->nlmsg_len <= static_cast<unsigned>(rest);
}

// One line of /proc/net/tcp, as far as the check needs it.
struct ProcZeile {
    Endpunkt4 lokal;
    Endpunkt4 fern;
    std::string_view zustand;
    std::uint64_t uid = 0;
};

// The lines it can read; the header line and anything unreadable are skipped.
std::vector<ProcZeile> zeilen_lesen(std::string_view text) {
    std::vector<ProcZeile> zeilen;
    // Fields: sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
    while (!text.empty()) {
        std::size_t lf = std::min(text.find('\n'), text.size());
        std::string_view zeile = text.substr(0, lf);
        text.remove_prefix(std::min(lf + 1, text.size()));
        std::string_view f[8];
        for (auto& x : f)
            x = feld(zeile);
        ProcZeile z;
        z.zustand = f[3];
        if (z.zustand.size() != 2 || !endpunkt_lesen(f[1], z.lokal) ||
            !endpunkt_lesen(f[2], z.fern) || !zahl(f[7], 10, z.uid))
            continue;
        zeilen.push_back(z);
    }
    return zeilen;
}

// Sends one request to the socket diagnostics and hands each socket of the answer to `socket`:
// the many of a dump, which ends with NLMSG_DONE, or the one of an exact request.
Ergebnis<void> diagnose_fragen(const inet_diag_req_v2& frage, bool dump,
                               const std::function<void(const inet_diag_msg&)>& socket) {
    Fd s(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (!s) return fehler(letzter_systemfehler());
    struct {
        nlmsghdr kopf;
        inet_diag_req_v2 frage;
    } anfrage{};
    anfrage.kopf.nlmsg_len = sizeof anfrage;
    anfrage.kopf.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    anfrage.kopf.nlmsg_flags = static_cast<std::uint16_t>(NLM_F_REQUEST | (dump ? NLM_F_DUMP : 0));
    anfrage.frage = frage;
    sockaddr_nl kern{};
    kern.nl_family = AF_NETLINK;
    if (::sendto(s.get(), &anfrage, sizeof anfrage, 0, reinterpret_cast<sockaddr*>(&kern),
                 sizeof kern) != static_cast<ssize_t>(sizeof anfrage))
        return fehler(letzter_systemfehler());

    alignas(nlmsghdr) char puffer[32768];
    while (true) {
        ssize_t n;
        do {
            n = ::recv(s.get(), puffer, sizeof puffer, 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return fehler(letzter_systemfehler());
        if (n == 0) return fehler(systemfehler_text(EPROTO));
        int rest = static_cast<int>(n);
        for (auto* h = reinterpret_cast<nlmsghdr*>(puffer); nachricht_passt(h, rest);
             h = NLMSG_NEXT(h, rest)) {
            if (h->nlmsg_type == NLMSG_DONE) return {};
            if (h->nlmsg_type == NLMSG_ERROR) {
                const auto* e = static_cast<const nlmsgerr*>(NLMSG_DATA(h));
                return fehler(systemfehler_text(e->error < 0 ? -e->error : EPROTO));
            }
            if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
                h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                continue;
            socket(*static_cast<const inet_diag_msg*>(NLMSG_DATA(h)));
            if (!dump) return {};
        }
    }
}

inet_diag_req_v2 tcp_frage() {
    inet_diag_req_v2 frage{};
    frage.sdiag_family = AF_INET;
    frage.sdiag_protocol = IPPROTO_TCP;
    return frage;
}

// One end of a connected socket, by getpeername or getsockname.
Ergebnis<Endpunkt4> ende_lesen(SocketNummer s, int (*abfrage)(int, sockaddr*, socklen_t*)) {
    sockaddr_storage adresse{};
    socklen_t laenge = sizeof adresse;
    if (abfrage(static_cast<int>(s), reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0)
        return fehler(letzter_systemfehler());
    if (adresse.ss_family != AF_INET) return fehler(systemfehler_text(EAFNOSUPPORT));
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&adresse);
    return Endpunkt4{ntohl(v4->sin_addr.s_addr), ntohs(v4->sin_port)};
}

} // namespace

std::vector<Lauschsocket> lauschsockets_lesen(std::string_view text) {
    std::vector<Lauschsocket> liste;
    for (const auto& z : zeilen_lesen(text))
        if (z.zustand == LISTEN_TEXT) liste.push_back(Lauschsocket{z.lokal, z.uid});
    return liste;
}

std::vector<Verbindungseintrag> verbindung_lesen(std::string_view text, Endpunkt4 lokal,
                                                 Endpunkt4 fern) {
    std::vector<Verbindungseintrag> liste;
    for (const auto& z : zeilen_lesen(text))
        if (z.zustand != LISTEN_TEXT && z.lokal == lokal && z.fern == fern)
            liste.push_back(Verbindungseintrag{z.lokal, z.fern, z.uid});
    return liste;
}

Ergebnis<Endpunkt4> gegenstelle(SocketNummer s) {
    return ende_lesen(s, ::getpeername);
}

Ergebnis<Endpunkt4> eigenes_ende(SocketNummer s) {
    return ende_lesen(s, ::getsockname);
}

Ergebnis<std::vector<Lauschsocket>> lauschsockets_netlink() {
    inet_diag_req_v2 frage = tcp_frage();
    frage.idiag_states = 1u << TCP_LISTEN;
    std::vector<Lauschsocket> liste;
    auto r = diagnose_fragen(frage, true, [&](const inet_diag_msg& m) {
        liste.push_back(Lauschsocket{Endpunkt4{ntohl(m.id.idiag_src[0]), ntohs(m.id.idiag_sport)},
                                     m.idiag_uid});
    });
    if (!r) return r.als_fehler();
    return liste;
}

Ergebnis<std::vector<Lauschsocket>> lauschsockets_proc() {
    auto text = datei_lesen("/proc/net/tcp");
    if (!text) return text.als_fehler();
    return lauschsockets_lesen(*text);
}

Ergebnis<std::vector<Lauschsocket>> tcp_lauschsockets() {
    // /proc/net/tcp only where the kernel offers no socket diagnostics.
    if (auto liste = lauschsockets_netlink()) return liste;
    return lauschsockets_proc();
}

Ergebnis<std::vector<Verbindungseintrag>> verbindung_netlink(Endpunkt4 lokal, Endpunkt4 fern) {
    inet_diag_req_v2 frage = tcp_frage();
    frage.idiag_states = ~0u;
    frage.id.idiag_src[0] = htonl(lokal.adresse);
    frage.id.idiag_sport = htons(lokal.port);
    frage.id.idiag_dst[0] = htonl(fern.adresse);
    frage.id.idiag_dport = htons(fern.port);
    frage.id.idiag_cookie[0] = frage.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    std::vector<Verbindungseintrag> liste;
    auto r = diagnose_fragen(frage, false, [&](const inet_diag_msg& m) {
        // Without a connection of these ends the kernel answers with the listener that would
        // take one.
        Verbindungseintrag e{Endpunkt4{ntohl(m.id.idiag_src[0]), ntohs(m.id.idiag_sport)},
                             Endpunkt4{ntohl(m.id.idiag_dst[0]), ntohs(m.id.idiag_dport)},
                             m.idiag_uid};
        if (m.idiag_state != TCP_LISTEN && e.lokal == lokal && e.fern == fern) liste.push_back(e);
    });
    if (!r) return r.als_fehler();
    return liste;
}

Ergebnis<std::vector<Verbindungseintrag>> verbindung_proc(Endpunkt4 lokal, Endpunkt4 fern) {
    auto text = datei_lesen("/proc/net/tcp");
    if (!text) return text.als_fehler();
    return verbindung_lesen(*text, lokal, fern);
}

Ergebnis<std::vector<Verbindungseintrag>> tcp_verbindung(Endpunkt4 lokal, Endpunkt4 fern) {
    if (auto liste = verbindung_netlink(lokal, fern)) return liste;
    return verbindung_proc(lokal, fern);
}

Ergebnis<std::vector<std::uint64_t>> dienst_besitzer(std::string_view) {
    std::vector<std::uint64_t> besitzer{0};
    if (::geteuid() != 0) besitzer.push_back(::geteuid());
    return besitzer;
}

} // namespace plattform
