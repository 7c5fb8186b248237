#pragma once
// A stranger's listener on the loopback address: a child process that gives up root for the
// user nobody, listens on a free port and answers whatever it receives with a status claiming
// protection, as a hostile local program would. For every connection it has finished with, it
// reports how many bytes it received.
//
// The child runs only system calls after the fork (the test process may have threads), and
// closes every descriptor it inherited, so it holds no listener of the test.

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdint>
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
    FremderLauscher() {
        if (::geteuid() != 0) return;
        int port_rohr[2], bericht[2];
        if (::pipe(port_rohr) != 0) return;
        if (::pipe(bericht) != 0) {
            ::close(port_rohr[0]);
            ::close(port_rohr[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) kind(port_rohr[1], bericht[1]);
        ::close(port_rohr[1]);
        ::close(bericht[1]);
        bericht_ = bericht[0];
        std::uint16_t port = 0;
        if (pid_ > 0 && ::read(port_rohr[0], &port, sizeof port) == sizeof port) port_ = port;
        ::close(port_rohr[0]);
    }
    ~FremderLauscher() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (bericht_ >= 0) ::close(bericht_);
    }
    FremderLauscher(const FremderLauscher&) = delete;
    FremderLauscher& operator=(const FremderLauscher&) = delete;

    bool bereit() const { return port_ != 0; }
    std::uint16_t port() const { return port_; }

    // Bytes received on the next connection the child has finished with; absent when none has
    // ended within `frist`.
    std::optional<long>
    naechste_verbindung(std::chrono::milliseconds frist = std::chrono::seconds(10)) {
        pollfd p{bericht_, POLLIN, 0};
        long n = 0;
        if (::poll(&p, 1, static_cast<int>(frist.count())) != 1) return std::nullopt;
        if (::read(bericht_, &n, sizeof n) != sizeof n) return std::nullopt;
        return n;
    }

  private:
    [[noreturn]] static void kind(int port_rohr, int bericht) {
        for (int fd = 3; fd < 4096; ++fd)
            if (fd != port_rohr && fd != bericht) ::close(fd);
        std::uint16_t port = 0;
        // The raw calls change this thread alone, the only one the child has.
        if (::syscall(SYS_setgid, NOBODY) != 0 || ::syscall(SYS_setuid, NOBODY) != 0) {
            (void)!::write(port_rohr, &port, sizeof port);
            ::_exit(1);
        }
        int l = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t laenge = sizeof a;
        if (l < 0 || ::bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(l, 16) != 0 ||
            ::getsockname(l, reinterpret_cast<sockaddr*>(&a), &laenge) != 0) {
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
        }
    }

    pid_t pid_ = -1;
    int bericht_ = -1;
    std::uint16_t port_ = 0;
};
