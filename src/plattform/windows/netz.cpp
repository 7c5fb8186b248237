// TCP with Winsock, started once on first use.
#include <winsock2.h>
// after winsock2.h
#include "../adressen.hpp"
#include "../netz.hpp"
#include "../plattform.hpp"

#include <ws2tcpip.h>

namespace plattform {

namespace {
// Opens TCP connections and listeners, waits for sockets to become readable and moves bytes over
// them. tcp_verbinden and tcp_lauschen each pass adressen_durchgehen a step for one address,
// either connecting within a time limit or binding and listening, which returns 0 or a WSA error
// code. Name lookup and lesbar_warten start Winsock through one shared static; the functions that
// take a socket number do not, and rely on that having happened. New sockets are handed out inside
// an owning Socket, while a SocketNummer is only a plain number.
struct Winsock {
    bool bereit = false;
    Winsock() {
        WSADATA daten;
        bereit = WSAStartup(MAKEWORD(2, 2), &daten) == 0;
    }
    // No WSACleanup: sockets of detached threads may still be in use while the process ends.
};

Ergebnis<void> winsock_bereit() {
    // Built on the first call, by one thread even if several arrive together. A failed start is
    // kept too: later calls return the same error without trying again.
    static Winsock w;
    if (!w.bereit) return fehler(systemfehler_text(WSASYSNOTREADY));
    return {};
}

SOCKET sock(SocketNummer s) {
    return static_cast<SOCKET>(s);
}
SocketNummer nummer(SOCKET s) {
    // INVALID_SOCKET becomes KEIN_SOCKET here, so callers outside Windows code need to test for
    // one value only.
    return s == INVALID_SOCKET ? KEIN_SOCKET : static_cast<SocketNummer>(s);
}
// Must run straight after the failed call, since a further Winsock call can replace the thread's
// error code.
std::string wsa_fehler() {
    return systemfehler_text(WSAGetLastError());
}

// The raw bytes must have room for an address of either family, because sockaddr_von reads them in
// place.
static_assert(sizeof(sockaddr_storage) <= sizeof(Adresse::roh));
const sockaddr* sockaddr_von(const Adresse& a) {
    return reinterpret_cast<const sockaddr*>(a.roh);
}

void adressen_freigeben(addrinfo* liste) {
    freeaddrinfo(liste);
}
using Adressliste = Besitz<addrinfo*, adressen_freigeben, nullptr>;

// Connects one address without blocking longer than `grenze_ms`; 0 or a WSA error code.
int verbinden_mit_frist(SOCKET s, const Adresse& a, int grenze_ms) {
    u_long an = 1, aus = 0;
    // Non-blocking mode lets connect return at once with WSAEWOULDBLOCK, so that select can do the
    // waiting with a limit.
    ioctlsocket(s, FIONBIO, &an);
    if (connect(s, sockaddr_von(a), static_cast<int>(a.laenge)) != 0) {
        int code = WSAGetLastError();
        if (code != WSAEWOULDBLOCK) return code;
        fd_set schreiben, fehler_menge;
        FD_ZERO(&schreiben);
        FD_ZERO(&fehler_menge);
        FD_SET(s, &schreiben);
        FD_SET(s, &fehler_menge);
        // Split into seconds and microseconds: 2500 ms becomes 2 s and 500000 µs.
        timeval frist{grenze_ms / 1000, (grenze_ms % 1000) * 1000};
        // Windows reports a finished connect in the write set and a failed one in the exception
        // set, so both are watched. The first argument is ignored by Winsock.
        int n = select(0, nullptr, &schreiben, &fehler_menge, &frist);
        if (n == 0) return WSAETIMEDOUT;
        if (n < 0) return WSAGetLastError();
        if (FD_ISSET(s, &fehler_menge)) {
            int fehlercode = 0;
            int laenge = sizeof fehlercode;
            getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&fehlercode), &laenge);
            // The exception set already means failure, so a code of 0 is replaced; returned as it
            // is, it would count as connected.
            return fehlercode != 0 ? fehlercode : WSAECONNREFUSED;
        }
    }
    // Only a successful connect gets back to blocking mode; the error returns above leave the
    // socket non-blocking.
    ioctlsocket(s, FIONBIO, &aus);
    return 0;
}
} // namespace

void socket_schliessen(SocketNummer s) {
    closesocket(sock(s));
}

Ergebnis<std::vector<Adresse>> adressen_aufloesen(const std::string& host, std::uint16_t port,
                                                  bool passiv) {
    if (auto w = winsock_bereit(); !w) return w.als_fehler();
    addrinfo hinweis{};
    // Both IPv4 and IPv6 addresses are wanted; the socket type keeps each address from being
    // listed once per protocol.
    hinweis.ai_family = AF_UNSPEC;
    hinweis.ai_socktype = SOCK_STREAM;
    hinweis.ai_protocol = IPPROTO_TCP;
    hinweis.ai_flags = passiv ? AI_PASSIVE : 0;
    std::string dienst = std::to_string(port);
    addrinfo* roh = nullptr;
    int rc = getaddrinfo(host.c_str(), dienst.c_str(), &hinweis, &roh);
    // getaddrinfo returns its error directly, and on Windows these are WSA codes, so the system
    // has a text for them.
    if (rc != 0) return fehler(systemfehler_text(rc));
    // Owns the list from here on; it is freed after adressen_kopieren has made the result.
    Adressliste liste(roh);
    return adressen_kopieren(liste.get());
}

// Not inherited by the programs the service starts.
int socket_anlegen(const Adresse& a, Socket& aus) {
    // Returns a bare code rather than an Ergebnis; `aus` is assigned only on success.
    SOCKET s = WSASocketW(a.familie, a.typ, a.protokoll, nullptr, 0,
                          WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return WSAGetLastError();
    aus = Socket(nummer(s));
    return 0;
}

Ergebnis<Socket> tcp_verbinden(const std::string& host, std::uint16_t port, int grenze_ms) {
    return adressen_durchgehen(host, port, false, WSAECONNREFUSED,
                               [&](SocketNummer s, const Adresse& a) {
                                   return verbinden_mit_frist(sock(s), a, grenze_ms);
                               });
}

Ergebnis<Socket> tcp_lauschen(const std::string& host, std::uint16_t port, int rueckstau) {
    return adressen_durchgehen(
        host, port, true, WSAEADDRNOTAVAIL, [&](SocketNummer s, const Adresse& a) {
            // Nobody else may bind the same port beside us (Windows would otherwise allow it).
            BOOL ja = TRUE;
            // Has to come before bind, as it has no effect on a socket already bound.
            setsockopt(sock(s), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<char*>(&ja),
                       sizeof ja);
            // listen runs only if bind succeeded, so the error read next belongs to whichever of
            // the two failed.
            if (bind(sock(s), sockaddr_von(a), static_cast<int>(a.laenge)) != 0 ||
                listen(sock(s), rueckstau) != 0)
                return WSAGetLastError();
            return 0;
        });
}

Ergebnis<Socket> tcp_annehmen(SocketNummer lauscher) {
    SOCKET s = accept(sock(lauscher), nullptr, nullptr);
    if (s == INVALID_SOCKET) return fehler(wsa_fehler());
    return Socket(nummer(s));
}

Ergebnis<void> blockierend_setzen(SocketNummer s, bool blockierend) {
    // FIONBIO asks the opposite question: 1 switches blocking off, 0 switches it on.
    u_long nicht_blockierend = blockierend ? 0 : 1;
    if (ioctlsocket(sock(s), FIONBIO, &nicht_blockierend) != 0) return fehler(wsa_fehler());
    return {};
}

Ergebnis<void> empfangsgrenze_setzen(SocketNummer s, int grenze_ms) {
    // Windows takes this limit as a DWORD of milliseconds, not as a timeval; 0 means no limit.
    DWORD ms = static_cast<DWORD>(grenze_ms);
    if (setsockopt(sock(s), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms),
                   sizeof ms) != 0)
        return fehler(wsa_fehler());
    return {};
}

Ergebnis<void> alles_senden(SocketNummer s, std::string_view daten) {
    while (!daten.empty()) {
        // send takes an int length, so one call gets at most 2^30 bytes. It may also accept fewer
        // than offered; the loop drops what was taken and sends the rest.
        int stueck = static_cast<int>(std::min<size_t>(daten.size(), 1u << 30));
        int n = send(sock(s), daten.data(), stueck, 0);
        if (n == SOCKET_ERROR) return fehler(wsa_fehler());
        daten.remove_prefix(static_cast<size_t>(n));
    }
    return {};
}

Ergebnis<std::size_t> empfangen(SocketNummer s, char* puffer, std::size_t laenge) {
    int n = recv(sock(s), puffer, static_cast<int>(std::min<size_t>(laenge, 1u << 30)), 0);
    if (n == SOCKET_ERROR) return fehler(wsa_fehler());
    // 0 bytes for a non-empty buffer means the other side has closed its sending direction; it is
    // not an error.
    return static_cast<std::size_t>(n);
}

Ergebnis<std::optional<std::size_t>> empfangen_ohne_warten(SocketNummer s, char* puffer,
                                                           std::size_t laenge) {
    // Relies on the socket being non-blocking, otherwise recv waits. An empty optional means
    // nothing has arrived yet, whereas a contained 0 means the other side has finished sending.
    int n = recv(sock(s), puffer, static_cast<int>(std::min<size_t>(laenge, 1u << 30)), 0);
    if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK)
        return std::optional<std::size_t>();
    if (n == SOCKET_ERROR) return fehler(wsa_fehler());
    return std::optional<std::size_t>(static_cast<std::size_t>(n));
}

Ergebnis<std::vector<bool>> lesbar_warten(std::span<const SocketNummer> sockets, int grenze_ms) {
    if (auto w = winsock_bereit(); !w) return w.als_fehler();
    // WSAPoll, not select: select's sets hold only 64 sockets.
    std::vector<WSAPOLLFD> p;
    for (SocketNummer s : sockets)
        p.push_back(WSAPOLLFD{sock(s), POLLRDNORM, 0});
    if (p.empty()) {
        // WSAPoll rejects an empty list, so the waiting time is spent here instead; a caller's
        // loop would otherwise spin.
        Sleep(static_cast<DWORD>(grenze_ms));
        return std::vector<bool>();
    }
    int n = WSAPoll(p.data(), static_cast<ULONG>(p.size()), grenze_ms);
    if (n == SOCKET_ERROR) return fehler(wsa_fehler());
    std::vector<bool> bereit;
    // One answer per socket, in the order given; after a timeout they are all false. Hang-ups and
    // errors count as readable, so that the caller's next recv brings them to light.
    for (const WSAPOLLFD& e : p)
        bereit.push_back((e.revents & (POLLRDNORM | POLLHUP | POLLERR | POLLNVAL)) != 0);
    return bereit;
}

Ergebnis<std::uint16_t> lokaler_port(SocketNummer s) {
    sockaddr_storage adresse{};
    int laenge = sizeof adresse;
    if (getsockname(sock(s), reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0)
        return fehler(wsa_fehler());
    if (adresse.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in*>(&adresse)->sin_port);
    // Any family other than AF_INET is read as IPv6. The port is stored in network order in both.
    return ntohs(reinterpret_cast<sockaddr_in6*>(&adresse)->sin6_port);
}

} // namespace plattform
