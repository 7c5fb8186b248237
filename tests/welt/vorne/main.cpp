// build/tls_vorne: the TLS end for worlds that serve plain HTTP (the Windows test programs
// under Wine, whose build has no TLS server library).
//     tls_vorne ZERTIFIKAT_ORDNER
// Listens on a free loopback port and prints it. Each control connection sends one line
// "NAME PORT" (NAME one of the world's certificates: server, fremd_server, anders_server) and
// gets the port of a fresh TLS listener back; every TLS connection there is passed on to
// 127.0.0.1:PORT. The listener closes when the control connection does.
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

std::map<std::string, SSL_CTX*> kontexte;

int lauschen(std::uint16_t& port) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(s, 64) != 0 || ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l) != 0) {
        if (s >= 0) ::close(s);
        return -1;
    }
    port = ntohs(a.sin_port);
    return s;
}

int verbinden(std::uint16_t port) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
    if (s >= 0) ::close(s);
    return -1;
}

bool alles_senden(int s, const char* p, size_t n) {
    while (n > 0) {
        ssize_t k = ::send(s, p, n, MSG_NOSIGNAL);
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// One TLS connection: handshake, then bytes both ways until either side ends. The world's
// server closes after each reply; that end becomes a close_notify, so the client sees the
// whole body or, when the world cut it, a short one.
void bedienen(SSL_CTX* kontext, int kunde, std::uint16_t klar_port) {
    timeval frist{10, 0};
    ::setsockopt(kunde, SOL_SOCKET, SO_RCVTIMEO, &frist, sizeof frist);
    SSL* ssl = SSL_new(kontext);
    SSL_set_fd(ssl, kunde);
    int welt = -1;
    if (SSL_accept(ssl) == 1 && (welt = verbinden(klar_port)) >= 0) {
        timeval ohne{0, 0};
        ::setsockopt(kunde, SOL_SOCKET, SO_RCVTIMEO, &ohne, sizeof ohne);
        char puffer[16384];
        bool weiter = true;
        bool welt_zu = false;
        while (weiter) {
            pollfd p[2] = {{kunde, POLLIN, 0}, {welt, POLLIN, 0}};
            if (SSL_pending(ssl) == 0 && ::poll(p, 2, 60000) <= 0) break;
            if (SSL_pending(ssl) > 0 || (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
                int n = SSL_read(ssl, puffer, sizeof puffer);
                if (n <= 0 || !alles_senden(welt, puffer, static_cast<size_t>(n))) weiter = false;
            }
            if (weiter && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
                ssize_t n = ::recv(welt, puffer, sizeof puffer, 0);
                if (n <= 0) {
                    welt_zu = true;
                    weiter = false;
                } else if (SSL_write(ssl, puffer, static_cast<int>(n)) <= 0) {
                    weiter = false;
                }
            }
        }
        if (welt_zu) SSL_shutdown(ssl);
    }
    if (welt >= 0) ::close(welt);
    SSL_free(ssl);
    ::close(kunde);
}

// One control connection: its line, the answer, then TLS connections until it closes.
void steuern(int steuerung) {
    std::string zeile;
    char c = 0;
    while (zeile.size() < 200 && ::recv(steuerung, &c, 1, 0) == 1 && c != '\n')
        zeile += c;
    auto leer = zeile.find(' ');
    std::string name = zeile.substr(0, leer);
    auto it = kontexte.find(name);
    unsigned long klar =
        leer == std::string::npos ? 0 : std::strtoul(zeile.c_str() + leer + 1, nullptr, 10);
    std::uint16_t port = 0;
    int lauscher = -1;
    if (it == kontexte.end() || klar == 0 || klar > 65535 || (lauscher = lauschen(port)) < 0) {
        const char nein[] = "FEHLER\n";
        alles_senden(steuerung, nein, sizeof nein - 1);
        ::close(steuerung);
        return;
    }
    std::string antwort = std::to_string(port) + "\n";
    alles_senden(steuerung, antwort.data(), antwort.size());
    for (;;) {
        pollfd p[2] = {{steuerung, POLLIN, 0}, {lauscher, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR) break;
        if (p[0].revents) break; // anything, or the end, on the control connection
        if (p[1].revents & POLLIN) {
            int kunde = ::accept4(lauscher, nullptr, nullptr, SOCK_CLOEXEC);
            if (kunde >= 0) {
                std::thread(bedienen, it->second, kunde, static_cast<std::uint16_t>(klar)).detach();
            }
        }
    }
    ::close(lauscher);
    ::close(steuerung);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: tls_vorne ZERTIFIKAT_ORDNER\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    for (const char* name : {"server", "fremd_server", "anders_server"}) {
        SSL_CTX* k = SSL_CTX_new(TLS_server_method());
        std::string basis = std::string(argv[1]) + "/" + name;
        if (!k || SSL_CTX_use_certificate_chain_file(k, (basis + ".pem").c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(k, (basis + ".key").c_str(), SSL_FILETYPE_PEM) != 1) {
            std::fprintf(stderr, "tls_vorne: %s nicht lesbar\n", basis.c_str());
            return 1;
        }
        kontexte[name] = k;
    }
    std::uint16_t port = 0;
    int lauscher = lauschen(port);
    if (lauscher < 0) {
        std::perror("tls_vorne");
        return 1;
    }
    std::printf("%u\n", port);
    std::fflush(stdout);
    for (;;) {
        int s = ::accept4(lauscher, nullptr, nullptr, SOCK_CLOEXEC);
        if (s >= 0) std::thread(steuern, s).detach();
    }
}
