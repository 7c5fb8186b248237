#pragma once
// A stranger's listener on the loopback address: a child process that gives up root for the
// user nobody, listens on a free port and answers whatever it receives with a status claiming
// protection, as a hostile local program would. For every connection it has finished with, it
// reports how many bytes it received.
//
// With `uebergeben`, it plays the hand-over: it accepts one connection, closes its listener at
// once so that a listener the window trusts can take the port (uebergabe_abwarten), reads that
// connection as before, and listens on the same port again only when told (wieder_lauschen).
//
// The child runs only system calls after the fork (the test process may have threads), and
// closes every descriptor it inherited, so it holds no listener of the test.

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <initializer_list>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

class FremderLauscher {
  public:
    static constexpr std::uint32_t NOBODY = 65534;
    static constexpr const char* GESCHUETZT =
        "{\"zustand\":\"verbunden\",\"fehler\":null,\"handshake_vor_s\":3,\"empfangen\":1,"
        "\"gesendet\":1,\"endpoint\":\"203.0.113.66:51820\",\"version\":\"0.2.5\","
        "\"messung\":[]}\n";

    // Without root nobody's uid cannot be taken: bereit() is then false.
    explicit FremderLauscher(bool uebergeben = false) {
        if (::geteuid() != 0) return;
        int port_rohr[2], bericht[2], uebergabe[2], weiter[2];
        if (!rohre({port_rohr, bericht, uebergabe, weiter})) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(weiter[1]);
            kind(port_rohr[1], bericht[1], uebergeben ? uebergabe[1] : -1, weiter[0]);
        }
        for (int fd : {port_rohr[1], bericht[1], uebergabe[1], weiter[0]})
            ::close(fd);
        bericht_ = bericht[0];
        uebergabe_ = uebergabe[0];
        weiter_ = weiter[1];
        std::uint16_t port = 0;
        if (pid_ > 0 && ::read(port_rohr[0], &port, sizeof port) == sizeof port) port_ = port;
        ::close(port_rohr[0]);
    }
    ~FremderLauscher() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {bericht_, uebergabe_, weiter_})
            if (fd >= 0) ::close(fd);
    }
    FremderLauscher(const FremderLauscher&) = delete;
    FremderLauscher& operator=(const FremderLauscher&) = delete;

    bool bereit() const { return port_ != 0; }
    std::uint16_t port() const { return port_; }

    // Bytes received on the next connection the child has finished with; absent when none has
    // ended within `frist`.
    std::optional<long>
    naechste_verbindung(std::chrono::milliseconds frist = std::chrono::seconds(10)) {
        long n = 0;
        if (!lesen(bericht_, &n, sizeof n, frist)) return std::nullopt;
        return n;
    }

    // Whether the child has accepted a connection and closed its listener within `frist`.
    bool uebergabe_abwarten(std::chrono::milliseconds frist = std::chrono::seconds(10)) {
        char c;
        return lesen(uebergabe_, &c, 1, frist);
    }

    // After a hand-over: listen on the port again, once it is free.
    void wieder_lauschen() {
        char c = 1;
        (void)!::write(weiter_, &c, 1);
    }

  private:
    static bool rohre(std::initializer_list<int*> paare) {
        for (int* p : paare)
            if (::pipe(p) != 0) return false;
        return true;
    }

    static bool lesen(int fd, void* ziel, std::size_t laenge, std::chrono::milliseconds frist) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(frist.count())) != 1) return false;
        return ::read(fd, ziel, laenge) == static_cast<ssize_t>(laenge);
    }

    // A listener on 127.0.0.1:port (0: a free one), reusing a port that connections still use.
    static int lauschen(std::uint16_t port) {
        int l = ::socket(AF_INET, SOCK_STREAM, 0);
        int ja = 1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        if (l < 0 || ::setsockopt(l, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja) != 0 ||
            ::bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(l, 16) != 0) {
            if (l >= 0) ::close(l);
            return -1;
        }
        return l;
    }

    [[noreturn]] static void kind(int port_rohr, int bericht, int uebergabe, int weiter) {
        for (int fd = 3; fd < 4096; ++fd)
            if (fd != port_rohr && fd != bericht && fd != uebergabe && fd != weiter) ::close(fd);
        std::uint16_t port = 0;
        // The raw calls change this thread alone, the only one the child has.
        if (::syscall(SYS_setgid, NOBODY) != 0 || ::syscall(SYS_setuid, NOBODY) != 0) {
            (void)!::write(port_rohr, &port, sizeof port);
            ::_exit(1);
        }
        int l = lauschen(0);
        sockaddr_in a{};
        socklen_t laenge = sizeof a;
        if (l < 0 || ::getsockname(l, reinterpret_cast<sockaddr*>(&a), &laenge) != 0) {
            (void)!::write(port_rohr, &port, sizeof port);
            ::_exit(1);
        }
        port = ntohs(a.sin_port);
        (void)!::write(port_rohr, &port, sizeof port);
        ::close(port_rohr);
        const std::size_t antwort_laenge = std::char_traits<char>::length(GESCHUETZT);
        while (true) {
            int c = ::accept(l, nullptr, nullptr);
            if (c < 0) continue;
            if (uebergabe >= 0) {
                ::close(l);
                (void)!::write(uebergabe, "u", 1);
            }
            // Everything until the end of the request line, as the service would read it.
            long n = 0;
            int zeilen = 0;
            char puffer[4096];
            pollfd p{c, POLLIN, 0};
            while (zeilen < 2 && ::poll(&p, 1, 3000) == 1) {
                ssize_t r = ::read(c, puffer, sizeof puffer);
                if (r <= 0) break;
                n += r;
                for (ssize_t i = 0; i < r; ++i)
                    zeilen += puffer[i] == '\n';
            }
            if (n > 0) (void)!::write(c, GESCHUETZT, antwort_laenge);
            ::close(c);
            (void)!::write(bericht, &n, sizeof n);
            if (uebergabe < 0) continue;
            char weiter_zeichen;
            if (::read(weiter, &weiter_zeichen, 1) != 1) ::_exit(0);
            while ((l = lauschen(port)) < 0)
                ::poll(nullptr, 0, 1);
        }
    }

    pid_t pid_ = -1;
    int bericht_ = -1;
    int uebergabe_ = -1;
    int weiter_ = -1;
    std::uint16_t port_ = 0;
};
