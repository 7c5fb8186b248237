// ping.exe for Linux: the Windows ping tool's switches (-n COUNT, -w TIMEOUT_MS, TARGET) and its
// English output, with real ICMP echo requests (ICMP datagram sockets, raw sockets as root), so
// the service's latency measurement really measures on Linux.
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;

// The array holds 33 bytes with its terminator; senden copies just the first 32, and the packet
// size and the printed "bytes=32" rely on that number.
constexpr char NUTZLAST[] = "abcdefghijklmnopqrstuvwabcdefghi"; // 32 bytes, as Windows sends

// Filled once by aufloesen and then only read. The storage is large enough for either address
// family, so laenge tells sendto how much of it counts.
struct Ziel {
    sockaddr_storage adresse{};
    socklen_t laenge = 0;
    bool v6 = false;
    std::string text; // the numeric address
};

// Resolves a host name or numeric address and keeps the first result in the resolver's order,
// whichever family it has. That family then decides the socket type, packet format and reply line.
// Returns nullopt when nothing resolves.
std::optional<Ziel> aufloesen(const std::string& name) {
    addrinfo hinweis{};
    hinweis.ai_family = AF_UNSPEC;
    hinweis.ai_socktype = SOCK_RAW;
    addrinfo* liste = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hinweis, &liste) != 0 || !liste) return std::nullopt;
    Ziel z;
    std::memcpy(&z.adresse, liste->ai_addr, liste->ai_addrlen);
    z.laenge = liste->ai_addrlen;
    z.v6 = liste->ai_family == AF_INET6;
    char text[INET6_ADDRSTRLEN] = {};
    if (z.v6) {
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&z.adresse)->sin6_addr, text,
                  sizeof text);
    } else {
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&z.adresse)->sin_addr, text,
                  sizeof text);
    }
    z.text = text;
    // The address was copied into z above, so the list can go before z is returned.
    freeaddrinfo(liste);
    return z;
}

// Internet checksum: the one's complement of the one's complement sum of big-endian 16-bit words.
// The checksum field within the data must be zero when this runs. The result is a plain number, so
// the caller has to store its high byte first.
std::uint16_t pruefsumme(const unsigned char* daten, size_t laenge) {
    std::uint32_t summe = 0;
    for (size_t i = 0; i + 1 < laenge; i += 2)
        summe += (daten[i] << 8) | daten[i + 1];
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (laenge % 2) summe += daten[laenge - 1] << 8;
    // Adding the carry back can itself carry, hence a loop: 0x1FFFF becomes 0x10000, then 0x0001,
    // and the function returns 0xFFFE.
    while (summe >> 16)
        summe = (summe & 0xFFFF) + (summe >> 16);
    return static_cast<std::uint16_t>(~summe);
}

struct Sender {
    int fd = -1;
    bool roh = false; // raw socket: IPv4 replies carry the IP header, and every reply arrives
    std::uint16_t kennung = 0;
};

// Tries the datagram socket first and falls back to a raw one if that is refused. The caller owns
// the descriptor and must close it. nullopt means that both attempts failed.
std::optional<Sender> oeffnen(bool v6) {
    int familie = v6 ? AF_INET6 : AF_INET;
    int protokoll = v6 ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP};
    Sender s;
    // Keeps the low 16 bits, as the ICMP identifier field is no wider: process id 70000 gives
    // 4464.
    s.kennung = static_cast<std::uint16_t>(getpid());
    s.fd = socket(familie, SOCK_DGRAM | SOCK_CLOEXEC, protokoll);
    if (s.fd < 0) {
        s.fd = socket(familie, SOCK_RAW | SOCK_CLOEXEC, protokoll);
        s.roh = true;
    }
    if (s.fd < 0) return std::nullopt;
    int ja = 1;
    // Makes the kernel attach the TTL to each received IPv4 packet as a control message. A
    // datagram socket delivers no IP header, so there it is the only source of the TTL.
    if (!v6) setsockopt(s.fd, IPPROTO_IP, IP_RECVTTL, &ja, sizeof ja);
    return s;
}

// Builds an 8-byte echo header plus payload and sends it in one call. True means the whole packet
// was handed to the kernel, not that it arrived.
bool senden(const Sender& s, const Ziel& z, std::uint16_t folge) {
    unsigned char paket[8 + 32];
    paket[0] = static_cast<unsigned char>(z.v6 ? int{ICMP6_ECHO_REQUEST} : int{ICMP_ECHO});
    paket[1] = 0;
    // Has to be zero before pruefsumme runs over the packet.
    paket[2] = paket[3] = 0;
    paket[4] = static_cast<unsigned char>(s.kennung >> 8);
    paket[5] = static_cast<unsigned char>(s.kennung);
    paket[6] = static_cast<unsigned char>(folge >> 8);
    paket[7] = static_cast<unsigned char>(folge);
    std::memcpy(paket + 8, NUTZLAST, 32);
    if (!z.v6) { // the kernel fills in the ICMPv6 checksum itself
        std::uint16_t p = pruefsumme(paket, sizeof paket);
        paket[2] = static_cast<unsigned char>(p >> 8);
        paket[3] = static_cast<unsigned char>(p);
    }
    return sendto(s.fd, paket, sizeof paket, 0, reinterpret_cast<const sockaddr*>(&z.adresse),
                  z.laenge) == static_cast<ssize_t>(sizeof paket);
}

// Waits until `frist` for the reply to `folge`; its TTL (IPv4) when it came.
std::optional<int> antwort_abwarten(const Sender& s, const Ziel& z, std::uint16_t folge,
                                    Uhr::time_point frist) {
    while (true) {
        // Recalculated on every pass, so unrelated packets cannot extend the wait beyond the
        // deadline. Less than one whole millisecond left counts as expired.
        auto rest =
            std::chrono::duration_cast<std::chrono::milliseconds>(frist - Uhr::now()).count();
        if (rest <= 0) return std::nullopt;
        pollfd p{s.fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(rest)) <= 0) continue;
        unsigned char puffer[1500];
        char steuer[256];
        iovec iov{puffer, sizeof puffer};
        msghdr nachricht{};
        nachricht.msg_iov = &iov;
        nachricht.msg_iovlen = 1;
        nachricht.msg_control = steuer;
        nachricht.msg_controllen = sizeof steuer;
        ssize_t n = recvmsg(s.fd, &nachricht, 0);
        if (n <= 0) continue;
        const unsigned char* icmp = puffer;
        // Stays at 64 if no TTL is found, as with IPv6, where main does not print it.
        int ttl = 64;
        if (s.roh && !z.v6) {
            // The low four bits of the first byte give the header length in 32-bit words: 0x45
            // means 5 * 4 = 20 bytes, so the ICMP part starts at offset 20. Byte 8 of that header
            // is the TTL.
            size_t kopf = (puffer[0] & 0x0F) * 4u;
            if (static_cast<size_t>(n) < kopf + 8) continue;
            ttl = puffer[8];
            icmp = puffer + kopf;
            n -= static_cast<ssize_t>(kopf);
        }
        for (cmsghdr* c = CMSG_FIRSTHDR(&nachricht); c; c = CMSG_NXTHDR(&nachricht, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL) {
                int wert;
                std::memcpy(&wert, CMSG_DATA(c), sizeof wert);
                ttl = wert;
            }
        }
        if (n < 8) continue;
        // Checking the type matters on raw sockets, which also see other ICMP traffic, such as our
        // own request when pinging this machine. Checking the sequence number drops a late reply
        // to an earlier request, which has already been reported as timed out.
        int erwartet = z.v6 ? int{ICMP6_ECHO_REPLY} : int{ICMP_ECHOREPLY};
        std::uint16_t kennung = static_cast<std::uint16_t>((icmp[4] << 8) | icmp[5]);
        std::uint16_t seq = static_cast<std::uint16_t>((icmp[6] << 8) | icmp[7]);
        // Datagram sockets get only their own replies, with an id the kernel chose.
        if (icmp[0] != erwartet || seq != folge || (s.roh && kennung != s.kennung)) continue;
        return ttl;
    }
}

// Ends lines with CR LF, as Windows does. The text is passed as an argument, so a percent sign in
// a host name is not taken as a format.
void zeile(const std::string& text) {
    std::printf("%s\r\n", text.c_str());
}

} // namespace

int main(int argc, char** argv) {
    int anzahl = 4;
    int grenze_ms = 4000;
    std::string name;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "-n" || a == "-w") && i + 1 < argc) {
            (a == "-n" ? anzahl : grenze_ms) = std::atoi(argv[++i]);
        } else {
            name = a;
        }
    }
    // atoi yields 0 for text that is not a number, so such a count ends here too. Past this point
    // anzahl is at least 1, which the loss percentage needs as its divisor.
    if (name.empty() || anzahl <= 0) {
        zeile("IP address must be specified.");
        return 1;
    }
    auto ziel = aufloesen(name);
    if (!ziel) {
        zeile("Ping request could not find host " + name +
              ". Please check the name and try again.");
        return 1;
    }
    auto sender = oeffnen(ziel->v6);
    if (!sender) {
        zeile("PING: transmit failed. General failure. ");
        return 1;
    }
    zeile("");
    // The brackets appear only when the given name differs from the numeric address.
    std::string kopf = name == ziel->text ? ziel->text : name + " [" + ziel->text + "]";
    zeile("Pinging " + kopf + " with 32 bytes of data:");

    std::vector<long> zeiten;
    for (int i = 0; i < anzahl; ++i) {
        auto start = Uhr::now();
        // Numbering starts at 1 and wraps to 0 at request 65536.
        auto folge = static_cast<std::uint16_t>(i + 1);
        std::optional<int> ttl;
        // A failed send leaves ttl empty and is therefore reported and counted like a timeout.
        if (senden(*sender, *ziel, folge))
            ttl = antwort_abwarten(*sender, *ziel, folge,
                                   start + std::chrono::milliseconds(grenze_ms));
        if (ttl) {
            auto us =
                std::chrono::duration_cast<std::chrono::microseconds>(Uhr::now() - start).count();
            // Fractions are cut off: 1999 us becomes 1 ms, and 900 us becomes 0, which prints as
            // "<1ms" and enters the statistics as 0.
            long ms = static_cast<long>(us / 1000);
            zeiten.push_back(ms);
            std::string zeit = ms < 1 ? "time<1ms" : "time=" + std::to_string(ms) + "ms";
            if (ziel->v6) {
                zeile("Reply from " + ziel->text + ": " + zeit);
            } else {
                zeile("Reply from " + ziel->text + ": bytes=32 " + zeit +
                      " TTL=" + std::to_string(*ttl));
            }
        } else {
            zeile("Request timed out.");
        }
        // Windows sends one request a second.
        if (i + 1 < anzahl) std::this_thread::sleep_until(start + std::chrono::seconds(1));
    }

    size_t empfangen = zeiten.size();
    // Cannot go below zero, since each request adds at most one entry to zeiten.
    size_t verloren = static_cast<size_t>(anzahl) - empfangen;
    zeile("");
    zeile("Ping statistics for " + ziel->text + ":");
    // The percentage is rounded down: 1 lost of 3 gives 100 / 3 = 33.
    zeile("    Packets: Sent = " + std::to_string(anzahl) +
          ", Received = " + std::to_string(empfangen) + ", Lost = " + std::to_string(verloren) +
          " (" + std::to_string(verloren * 100 / static_cast<size_t>(anzahl)) + "% loss),");
    // Without a reply there is no first element to start from and the average would divide by
    // zero.
    if (empfangen > 0) {
        long min = zeiten[0], max = zeiten[0], summe = 0;
        for (long t : zeiten) {
            min = std::min(min, t);
            max = std::max(max, t);
            summe += t;
        }
        zeile("Approximate round trip times in milli-seconds:");
        zeile("    Minimum = " + std::to_string(min) + "ms, Maximum = " + std::to_string(max) +
              "ms, Average = " + std::to_string(summe / static_cast<long>(empfangen)) + "ms");
    }
    close(sender->fd);
    // One reply is enough for exit code 0, even if other requests were lost.
    return empfangen > 0 ? 0 : 1;
}
