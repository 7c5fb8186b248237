// A stranger on the service's port: listens on 127.0.0.1:PORT, prints "bereit", takes one
// connection, reads what comes until the request line would have ended (or 3 s of silence or
// the end of the stream), prints "bytes=N" and ends. Gives up after 60 s without a connection.
#include "plattform/netz.hpp"

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    auto port = static_cast<std::uint16_t>(std::wcstoul(argv[1], nullptr, 10));
    auto lauscher = plattform::tcp_lauschen("127.0.0.1", port, 4);
    if (!lauscher) {
        std::printf("FEHLER: %s\n", lauscher.fehler().c_str());
        return 1;
    }
    std::printf("bereit\n");
    std::fflush(stdout);
    const plattform::SocketNummer l[] = {lauscher->get()};
    auto bereit = plattform::lesbar_warten(l, 60000);
    if (!bereit || !bereit->at(0)) return 1;
    auto c = plattform::tcp_annehmen(lauscher->get());
    if (!c) return 1;
    (void)plattform::empfangsgrenze_setzen(c->get(), 3000);
    long n = 0, zeilen = 0;
    char puffer[4096];
    while (zeilen < 2) {
        auto r = plattform::empfangen(c->get(), puffer, sizeof puffer);
        if (!r || *r == 0) break;
        n += static_cast<long>(*r);
        for (std::size_t i = 0; i < *r; ++i)
            zeilen += puffer[i] == '\n';
    }
    std::printf("bytes=%ld\n", n);
    return 0;
}
