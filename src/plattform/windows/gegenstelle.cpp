// Listening sockets and connections with their owning processes (GetExtendedTcpTable) and the
// process of a running service (QueryServiceStatusEx).
#include <winsock2.h>
// after winsock2.h
#include "../gegenstelle.hpp"
#include "../plattform.hpp"
#include "breit.hpp"
#include "wine.hpp"

#include <iphlpapi.h>
#include <ws2tcpip.h>

namespace plattform {

namespace {

void dienstgriff_schliessen(SC_HANDLE h) {
    CloseServiceHandle(h);
}
using Dienstgriff = Besitz<SC_HANDLE, dienstgriff_schliessen, nullptr>;

// One end of a connected socket, by getpeername or getsockname.
Ergebnis<Endpunkt4> ende_lesen(SocketNummer s, int(WSAAPI* abfrage)(SOCKET, sockaddr*, int*)) {
    sockaddr_storage adresse{};
    int laenge = sizeof adresse;
    if (abfrage(static_cast<SOCKET>(s), reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0)
        return fehler(systemfehler_text(WSAGetLastError()));
    if (adresse.ss_family != AF_INET) return fehler(systemfehler_text(WSAEAFNOSUPPORT));
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&adresse);
    return Endpunkt4{ntohl(v4->sin_addr.s_addr), ntohs(v4->sin_port)};
}

// Address and port of a table row, both in network order; the port in the low 16 bits.
Endpunkt4 endpunkt(DWORD adresse, DWORD port) {
    return Endpunkt4{ntohl(adresse), ntohs(static_cast<u_short>(port))};
}

// Every IPv4 row of one kind of GetExtendedTcpTable, with its owning process.
Ergebnis<std::vector<MIB_TCPROW_OWNER_PID>> tcp_tabelle(TCP_TABLE_CLASS art) {
    // The table can grow between asking for its size and fetching it: ask again then.
    std::vector<unsigned char> puffer;
    DWORD groesse = 0;
    DWORD rc = ERROR_INSUFFICIENT_BUFFER;
    for (int versuch = 0; versuch < 8 && rc == ERROR_INSUFFICIENT_BUFFER; ++versuch) {
        puffer.resize(groesse);
        rc = GetExtendedTcpTable(puffer.empty() ? nullptr : puffer.data(), &groesse, FALSE, AF_INET,
                                 art, 0);
    }
    if (rc != NO_ERROR) return fehler(systemfehler_text(static_cast<int>(rc)));
    if (puffer.size() < sizeof(DWORD)) return std::vector<MIB_TCPROW_OWNER_PID>();
    const auto* tabelle = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(puffer.data());
    return std::vector<MIB_TCPROW_OWNER_PID>(tabelle->table,
                                             tabelle->table + tabelle->dwNumEntries);
}

} // namespace

Ergebnis<Endpunkt4> gegenstelle(SocketNummer s) {
    return ende_lesen(s, getpeername);
}

Ergebnis<Endpunkt4> eigenes_ende(SocketNummer s) {
    return ende_lesen(s, getsockname);
}

Ergebnis<std::vector<Lauschsocket>> tcp_lauschsockets() {
    auto zeilen = tcp_tabelle(TCP_TABLE_OWNER_PID_LISTENER);
    if (!zeilen) return zeilen.als_fehler();
    std::vector<Lauschsocket> liste;
    for (const auto& z : *zeilen)
        liste.push_back(Lauschsocket{endpunkt(z.dwLocalAddr, z.dwLocalPort), z.dwOwningPid});
    return liste;
}

Ergebnis<std::vector<Verbindungseintrag>> tcp_verbindung(Endpunkt4 lokal, Endpunkt4 fern) {
    auto zeilen = tcp_tabelle(TCP_TABLE_OWNER_PID_CONNECTIONS);
    if (!zeilen) return zeilen.als_fehler();
    std::vector<Verbindungseintrag> liste;
    for (const auto& z : *zeilen) {
        Verbindungseintrag e{endpunkt(z.dwLocalAddr, z.dwLocalPort),
                             endpunkt(z.dwRemoteAddr, z.dwRemotePort), z.dwOwningPid};
        if (z.dwState == MIB_TCP_STATE_ESTAB && e.lokal == lokal && e.fern == fern)
            liste.push_back(e);
    }
    return liste;
}

Ergebnis<std::vector<std::uint64_t>> dienst_besitzer(std::string_view name) {
    auto wname = win::breit(name);
    if (!wname) return fehler(systemfehler_text(ERROR_INVALID_NAME));
    Dienstgriff verwaltung(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!verwaltung) return fehler(letzter_systemfehler());
    // Querying the status is open to every signed-in user; nothing more is asked for.
    Dienstgriff dienst(OpenServiceW(verwaltung.get(), wname->c_str(), SERVICE_QUERY_STATUS));
    if (!dienst) {
        if (GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST) return std::vector<std::uint64_t>();
        return fehler(letzter_systemfehler());
    }
    SERVICE_STATUS_PROCESS status{};
    DWORD noetig = 0;
    if (!QueryServiceStatusEx(dienst.get(), SC_STATUS_PROCESS_INFO,
                              reinterpret_cast<LPBYTE>(&status), sizeof status, &noetig))
        return fehler(letzter_systemfehler());
    if (status.dwCurrentState != SERVICE_RUNNING || status.dwProcessId == 0)
        return std::vector<std::uint64_t>();
    std::vector<std::uint64_t> besitzer{status.dwProcessId};
    // Wine names no owner (0) for a listening or an accepted socket: it keeps their descriptors
    // in the wineserver. There all that can be told is that the service runs; Windows itself
    // always names the owning process, and no process has the id 0.
    if (win::unter_wine()) besitzer.push_back(0);
    return besitzer;
}

} // namespace plattform
