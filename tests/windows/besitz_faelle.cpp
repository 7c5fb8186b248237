// Besitz keeps GetLastError and errno across the close, on the real Win32 side.
#include <winsock2.h>
// after winsock2.h
#include "plattform/besitz.hpp"
#include "plattform/netz.hpp"
#include "pruefung.hpp"

#include <cerrno>
#include <windows.h>

namespace {
int geschlossen = 0;

// A close that fails with codes of its own.
void schliessen_mit_fehler(HANDLE) {
    ++geschlossen;
    SetLastError(ERROR_INVALID_HANDLE);
    errno = EBADF;
}
using Pruefling = plattform::Besitz<HANDLE, schliessen_mit_fehler, nullptr>;

HANDLE eins() {
    return reinterpret_cast<HANDLE>(1);
}
} // namespace

FALL(besitz_laesst_den_letzten_fehler_stehen) {
    geschlossen = 0;
    SetLastError(ERROR_FILE_NOT_FOUND);
    errno = ENOENT;
    { Pruefling p(eins()); }
    Pruefling(eins()).zuruecksetzen();
    {
        Pruefling p(eins());
        p = Pruefling();
    }
    PRUEFE_GLEICH(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
    PRUEFE_GLEICH(errno, ENOENT);
    PRUEFE_GLEICH(geschlossen, 3);
}

// The real thing: closesocket on a number already closed fails with WSAENOTSOCK.
FALL(besitz_ueber_geschlossenem_socket) {
    WSADATA daten;
    PRUEFE(WSAStartup(MAKEWORD(2, 2), &daten) == 0);
    SOCKET roh = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    PRUEFE(roh != INVALID_SOCKET);
    PRUEFE(closesocket(roh) == 0);
    SetLastError(ERROR_FILE_NOT_FOUND);
    { plattform::Socket s(static_cast<plattform::SocketNummer>(roh)); }
    PRUEFE_GLEICH(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
    PRUEFE_GLEICH(WSAGetLastError(), ERROR_FILE_NOT_FOUND);
    PRUEFE(closesocket(roh) == SOCKET_ERROR);
    PRUEFE_GLEICH(WSAGetLastError(), WSAENOTSOCK);
    WSACleanup();
}
