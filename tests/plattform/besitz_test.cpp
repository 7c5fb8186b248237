// Besitz closes what it owns exactly once, and the caller's last error (errno, and on Windows
// GetLastError) survives the close.
#if defined(_WIN32)
#include <winsock2.h> // before windows.h
#endif
#include "eigenheiten.hpp"
#include "plattform/besitz.hpp"
#include "plattform/netz.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <vector>
#if !defined(_WIN32)
#include <unistd.h>
#endif

using eigenheiten::letzten_fehler_setzen;
using eigenheiten::letzter_fehler;
using plattform::Besitz;

namespace {
// The codes of a missing file, of a handle that is none, and of a socket number already closed.
#if defined(_WIN32)
constexpr int FEHLT = ERROR_FILE_NOT_FOUND;
constexpr int UNGUELTIG = ERROR_INVALID_HANDLE;
constexpr int KEIN_SOCKET = WSAENOTSOCK;
#else
constexpr int FEHLT = ENOENT;
constexpr int UNGUELTIG = EBADF;
constexpr int KEIN_SOCKET = EBADF;
#endif

int geschlossen = 0;

// A close that fails with codes of its own, as a close of a number already gone does.
void schliessen_mit_fehler(int) {
    ++geschlossen;
    errno = EBADF;
    letzten_fehler_setzen(UNGUELTIG);
}
using Pruefling = Besitz<int, schliessen_mit_fehler, -1>;

// The system's own close of a socket number, past the platform layer.
bool roh_schliessen(plattform::SocketNummer s) {
#if defined(_WIN32)
    return ::closesocket(static_cast<SOCKET>(s)) == 0;
#else
    return ::close(static_cast<int>(s)) == 0;
#endif
}
} // namespace

TEST(Besitz, SchliessenLaesstDenLetztenFehlerStehen) {
    struct Fall {
        const char* name;
        void (*schliessen)();
    };
    for (const auto& f : std::vector<Fall>{
             {"Destruktor", [] { Pruefling p(3); }},
             {"zuruecksetzen", [] { Pruefling(3).zuruecksetzen(); }},
             {"zuruecksetzen mit neuem",
              [] {
                  Pruefling p(3);
                  p.zuruecksetzen(4);
                  p.freigeben();
              }},
             {"Zuweisung",
              [] {
                  Pruefling p(3);
                  p = Pruefling(4);
                  p.freigeben();
              }},
             {"Zuweisung eines leeren",
              [] {
                  Pruefling p(3);
                  p = Pruefling();
              }},
         }) {
        SCOPED_TRACE(f.name);
        geschlossen = 0;
        letzten_fehler_setzen(FEHLT);
        errno = ENOENT;
        f.schliessen();
        const int nachher_errno = errno, nachher = letzter_fehler();
        EXPECT_EQ(nachher_errno, ENOENT);
        EXPECT_EQ(nachher, FEHLT);
        EXPECT_EQ(geschlossen, 1);
    }
}

TEST(Besitz, LeerUndFreigegebenWirdNichtGeschlossen) {
    geschlossen = 0;
    {
        Pruefling leer;
        Pruefling frei(3);
        EXPECT_EQ(frei.freigeben(), 3);
        Pruefling verschoben(5);
        Pruefling ziel(std::move(verschoben));
        EXPECT_FALSE(verschoben.gueltig());
        EXPECT_EQ(ziel.get(), 5);
        ziel.freigeben();
    }
    EXPECT_EQ(geschlossen, 0);
}

// The real thing: the system's close of a socket number already closed fails.
TEST(Besitz, EchterSocketUeberGeschlossenerNummer) {
    auto socket = plattform::tcp_lauschen("127.0.0.1", 0, 1);
    ASSERT_TRUE(socket.ok()) << socket.fehler();
    const plattform::SocketNummer roh = socket->freigeben();
    ASSERT_TRUE(roh_schliessen(roh));
    letzten_fehler_setzen(FEHLT);
    errno = ENOENT;
    { plattform::Socket s(roh); }
    const int nachher_errno = errno, nachher = letzter_fehler();
#if defined(_WIN32)
    const int nachher_wsa = WSAGetLastError();
    EXPECT_EQ(nachher_wsa, FEHLT);
#endif
    EXPECT_EQ(nachher_errno, ENOENT);
    EXPECT_EQ(nachher, FEHLT);
    const bool wieder = roh_schliessen(roh);
    const int code = letzter_fehler();
    EXPECT_FALSE(wieder);
    EXPECT_EQ(code, KEIN_SOCKET);
}
