// TCP with BSD sockets.
#include "../netz.hpp"

#include "../adressen.hpp"
#include "../plattform.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plattform {

namespace {

int fd(SocketNummer s) {
    return static_cast<int>(s);
}

// A resolved address of either family must fit into the raw bytes that are read here as a
// sockaddr.
static_assert(sizeof(sockaddr_storage) <= sizeof(Adresse::roh));
const sockaddr* sockaddr_von(const Adresse& a) {
    return reinterpret_cast<const sockaddr*>(a.roh);
}

void adressen_freigeben(addrinfo* liste) {
    ::freeaddrinfo(liste);
}
using Adressliste = Besitz<addrinfo*, adressen_freigeben, nullptr>;

// Connects one address without blocking longer than `grenze_ms`; 0 or an errno.
int verbinden_mit_frist(int s, const Adresse& a, int grenze_ms) {
    // The old flags are kept, so that a connected socket goes back to its former mode at the end.
    int flags = ::fcntl(s, F_GETFL);
    ::fcntl(s, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(s, sockaddr_von(a), static_cast<socklen_t>(a.laenge));
    if (rc != 0 && errno != EINPROGRESS) return errno;
    if (rc != 0) {
        // The socket turns writable when the attempt ends, whether it succeeded or not, so poll
        // alone does not tell the outcome. For a refused port poll returns 1 and SO_ERROR then
        // holds ECONNREFUSED.
        pollfd p{s, POLLOUT, 0};
        int n;
        do {
            n = ::poll(&p, 1, grenze_ms);
        } while (n < 0 && errno == EINTR);
        if (n == 0) return ETIMEDOUT;
        if (n < 0) return errno;
        int fehlercode = 0;
        socklen_t laenge = sizeof fehlercode;
        ::getsockopt(s, SOL_SOCKET, SO_ERROR, &fehlercode, &laenge);
        if (fehlercode != 0) return fehlercode;
    }
    ::fcntl(s, F_SETFL, flags);
    return 0;
}

} // namespace

void socket_schliessen(SocketNummer s) {
    ::close(fd(s));
}

Ergebnis<std::vector<Adresse>> adressen_aufloesen(const std::string& host, std::uint16_t port,
                                                  bool passiv) {
    addrinfo hinweis{};
    // Both IPv4 and IPv6 addresses are wanted; SOCK_STREAM keeps the same address from coming back
    // once per socket type.
    hinweis.ai_family = AF_UNSPEC;
    hinweis.ai_socktype = SOCK_STREAM;
    hinweis.ai_flags = passiv ? AI_PASSIVE : 0;
    std::string dienst = std::to_string(port);
    addrinfo* roh = nullptr;
    int rc = ::getaddrinfo(host.c_str(), dienst.c_str(), &hinweis, &roh);
    if (rc != 0) {
        // Only EAI_SYSTEM leaves its reason in errno; the other codes are getaddrinfo's own and
        // need gai_strerror for their text.
        if (rc == EAI_SYSTEM) return fehler(letzter_systemfehler());
        return fehler(std::string(::gai_strerror(rc)));
    }
    // The owner frees the resolver's list on return, after the copy has been made.
    Adressliste liste(roh);
    return adressen_kopieren(liste.get());
}

// Returns 0 or an errno, and leaves `aus` untouched on failure.
int socket_anlegen(const Adresse& a, Socket& aus) {
    int s = ::socket(a.familie, a.typ | SOCK_CLOEXEC, a.protokoll);
    if (s < 0) return errno;
    aus = Socket(s);
    return 0;
}

// The full grenze_ms goes to each attempt, so it limits the wait for one address and not the whole
// call.
Ergebnis<Socket> tcp_verbinden(const std::string& host, std::uint16_t port, int grenze_ms) {
    return adressen_durchgehen(
        host, port, false, ECONNREFUSED,
        [&](SocketNummer s, const Adresse& a) { return verbinden_mit_frist(fd(s), a, grenze_ms); });
}

Ergebnis<Socket> tcp_lauschen(const std::string& host, std::uint16_t port, int rueckstau) {
    return adressen_durchgehen(
        host, port, true, EADDRNOTAVAIL, [&](SocketNummer s, const Adresse& a) {
            // Like the Windows listener: a port left in TIME_WAIT by an earlier run can be reused,
            // a port another process listens on cannot.
            int ja = 1;
            ::setsockopt(fd(s), SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
            // listen runs only after a successful bind, so errno belongs to the call that failed.
            if (::bind(fd(s), sockaddr_von(a), static_cast<socklen_t>(a.laenge)) != 0 ||
                ::listen(fd(s), rueckstau) != 0)
                return errno;
            return 0;
        });
}

Ergebnis<Socket> tcp_annehmen(SocketNummer lauscher) {
    int s;
    do {
        // SOCK_CLOEXEC is set in the same step as the accept, so a program started by another
        // thread at that moment cannot inherit the connection.
        s = ::accept4(fd(lauscher), nullptr, nullptr, SOCK_CLOEXEC);
    } while (s < 0 && errno == EINTR);
    if (s < 0) return fehler(letzter_systemfehler());
    return Socket(s);
}

Ergebnis<void> blockierend_setzen(SocketNummer s, bool blockierend) {
    int flags = ::fcntl(fd(s), F_GETFL);
    if (flags < 0) return fehler(letzter_systemfehler());
    // Only O_NONBLOCK changes; the other flags are written back as they were read.
    flags = blockierend ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (::fcntl(fd(s), F_SETFL, flags) != 0) return fehler(letzter_systemfehler());
    return {};
}

Ergebnis<void> empfangsgrenze_setzen(SocketNummer s, int grenze_ms) {
    timeval tv{};
    // Split into seconds and microseconds: 2500 ms becomes 2 s and 500000 µs. A limit of 0 means
    // waiting without end.
    tv.tv_sec = grenze_ms / 1000;
    tv.tv_usec = (grenze_ms % 1000) * 1000;
    if (::setsockopt(fd(s), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0)
        return fehler(letzter_systemfehler());
    return {};
}

Ergebnis<void> alles_senden(SocketNummer s, std::string_view daten) {
    size_t gesendet = 0;
    while (gesendet < daten.size()) {
        // MSG_NOSIGNAL turns a connection closed by the peer into the error EPIPE instead of a
        // SIGPIPE that would end the process. After a partial send the next call starts at the
        // rest: with 4096 of 10000 bytes taken, 5904 are offered. On an error, an unknown part may
        // already have gone out.
        ssize_t n = ::send(fd(s), daten.data() + gesendet, daten.size() - gesendet, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fehler(letzter_systemfehler());
        }
        gesendet += static_cast<size_t>(n);
    }
    return {};
}

// Returns what is there, at most `laenge` bytes; 0 means that the peer has ended its sending.
Ergebnis<std::size_t> empfangen(SocketNummer s, char* puffer, std::size_t laenge) {
    ssize_t n;
    do {
        n = ::recv(fd(s), puffer, laenge, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return fehler(letzter_systemfehler());
    return static_cast<std::size_t>(n);
}

// Tells three cases apart: an empty optional when nothing has arrived yet, 0 when the peer has
// ended, an error otherwise. The socket must already be non-blocking, as recv gets no flag for it
// here.
Ergebnis<std::optional<std::size_t>> empfangen_ohne_warten(SocketNummer s, char* puffer,
                                                           std::size_t laenge) {
    ssize_t n;
    do {
        n = ::recv(fd(s), puffer, laenge, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::optional<std::size_t>();
    if (n < 0) return fehler(letzter_systemfehler());
    return std::optional<std::size_t>(static_cast<std::size_t>(n));
}

Ergebnis<std::vector<bool>> lesbar_warten(std::span<const SocketNummer> sockets, int grenze_ms) {
    std::vector<pollfd> p;
    for (SocketNummer s : sockets)
        p.push_back(pollfd{fd(s), POLLIN, 0});
    // A signal must not stretch the wait beyond its limit.
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(grenze_ms);
    int n;
    do {
        // Rounded up, so that 0.4 ms left waits 1 ms and does not end early. Once the deadline has
        // passed the rest is negative, which poll would take as no limit, hence the floor of 0.
        auto rest =
            std::chrono::ceil<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now());
        n = ::poll(p.data(), p.size(), static_cast<int>(std::max<long long>(rest.count(), 0)));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return fehler(letzter_systemfehler());
    // One entry per socket, in the order given, and all false when the time ran out. Hangup and
    // error count as readable too, because the next recv then returns at once and reports them.
    std::vector<bool> bereit;
    for (const pollfd& e : p)
        bereit.push_back((e.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0);
    return bereit;
}

// Tells which port the kernel chose when the socket was bound to port 0.
Ergebnis<std::uint16_t> lokaler_port(SocketNummer s) {
    sockaddr_storage adresse{};
    socklen_t laenge = sizeof adresse;
    if (::getsockname(fd(s), reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0)
        return fehler(letzter_systemfehler());
    if (adresse.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in*>(&adresse)->sin_port);
    // Whatever is not AF_INET is read as IPv6.
    return ntohs(reinterpret_cast<sockaddr_in6*>(&adresse)->sin6_port);
}

} // namespace plattform
