// Listening sockets from the kernel (netlink socket diagnostics, else /proc/net/tcp); the
// service's owners are root and this user.
#include "gegenstelle.hpp"

#include "../plattform.hpp"
#include "besitz.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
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
        if (f[3] != LISTEN_TEXT || !endpunkt_lesen(f[1], l.ort) || !zahl(f[7], 10, l.besitzer))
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

Ergebnis<std::vector<Lauschsocket>> lauschsockets_netlink() {
    Fd s(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (!s) return fehler(letzter_systemfehler());
    struct {
        nlmsghdr kopf;
        inet_diag_req_v2 frage;
    } anfrage{};
    anfrage.kopf.nlmsg_len = sizeof anfrage;
    anfrage.kopf.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    anfrage.kopf.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    anfrage.frage.sdiag_family = AF_INET;
    anfrage.frage.sdiag_protocol = IPPROTO_TCP;
    anfrage.frage.idiag_states = 1u << TCP_LISTEN;
    sockaddr_nl kern{};
    kern.nl_family = AF_NETLINK;
    if (::sendto(s.get(), &anfrage, sizeof anfrage, 0, reinterpret_cast<sockaddr*>(&kern),
                 sizeof kern) != static_cast<ssize_t>(sizeof anfrage))
        return fehler(letzter_systemfehler());

    std::vector<Lauschsocket> liste;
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
            if (h->nlmsg_type == NLMSG_DONE) return liste;
            if (h->nlmsg_type == NLMSG_ERROR) {
                const auto* e = static_cast<const nlmsgerr*>(NLMSG_DATA(h));
                return fehler(systemfehler_text(e->error < 0 ? -e->error : EPROTO));
            }
            if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
                h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                continue;
            const auto* m = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
            liste.push_back(Lauschsocket{
                Endpunkt4{ntohl(m->id.idiag_src[0]), ntohs(m->id.idiag_sport)}, m->idiag_uid});
        }
    }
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

Ergebnis<std::vector<std::uint64_t>> dienst_besitzer(std::string_view) {
    std::vector<std::uint64_t> besitzer{0};
    if (::geteuid() != 0) besitzer.push_back(::geteuid());
    return besitzer;
}

} // namespace plattform
