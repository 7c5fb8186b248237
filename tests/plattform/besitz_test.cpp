// Besitz closes what it owns exactly once, and the caller's errno survives the close.
#include "plattform/besitz.hpp"
#include "plattform/netz.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

using plattform::Besitz;

namespace {
int geschlossen = 0;

// A close that fails with a code of its own, as close() does on a descriptor already gone.
void schliessen_mit_fehler(int) {
    ++geschlossen;
    errno = EBADF;
}
using Pruefling = Besitz<int, schliessen_mit_fehler, -1>;
} // namespace

TEST(Besitz, SchliessenLaesstErrnoStehen) {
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
         }) {
        SCOPED_TRACE(f.name);
        geschlossen = 0;
        errno = ENOENT;
        f.schliessen();
        EXPECT_EQ(errno, ENOENT);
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

// The real thing: a socket whose number is already closed makes close() fail with EBADF.
TEST(Besitz, EchterSocketUeberGeschlossenerNummer) {
    int roh = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(roh, 0);
    ASSERT_EQ(::close(roh), 0);
    errno = ENOENT;
    { plattform::Socket s(roh); }
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(::close(roh), -1);
    EXPECT_EQ(errno, EBADF);
}
