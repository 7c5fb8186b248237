// The window's side of the local connection under Wine: one status request with the peer check,
// printed as the reply line or "FEHLER: <text>". With "--besitzer", what the check compares:
// the process of the service VeltoVPN with its image path, the owner of the listener on
// 127.0.0.1:47391 and the owner of the service's end of a connection to it ("-" when there is
// none).
#include "einstellungen/einstellungen.hpp"
#include "ipc/verbindung.hpp"
#include "plattform/gegenstelle.hpp"
#include "plattform/netz.hpp"
#include "plattform/windows/besitz.hpp"
#include "plattform/windows/breit.hpp"

#include <cstdio>
#include <cwchar>
#include <string>
#include <windows.h>

namespace {

std::string liste(const std::vector<std::uint64_t>& werte) {
    std::string text;
    for (auto w : werte)
        text += (text.empty() ? "" : ",") + std::to_string(w);
    return text.empty() ? "-" : text;
}

// The image path of a process, so the id is seen to name the service's executable.
std::string abbild(std::uint64_t pid) {
    plattform::win::Handle p(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid)));
    if (!p) return "?";
    wchar_t pfad[MAX_PATH];
    DWORD n = MAX_PATH;
    if (!QueryFullProcessImageNameW(p.get(), 0, pfad, &n)) return "?";
    return plattform::win::schmal_ersetzen(std::wstring_view(pfad, n));
}

// The owners of the service's end of a fresh connection to it.
std::string verbindung_zeigen(plattform::Endpunkt4 ort) {
    auto c = plattform::tcp_verbinden("127.0.0.1", ort.port, 2000);
    if (!c) return "-";
    auto fenster = plattform::eigenes_ende(c->get());
    if (!fenster) return fenster.fehler();
    auto eintraege = plattform::tcp_verbindung(ort, *fenster);
    if (!eintraege) return eintraege.fehler();
    std::vector<std::uint64_t> besitzer;
    for (const auto& e : *eintraege)
        besitzer.push_back(e.besitzer);
    return liste(besitzer);
}

int besitzer_zeigen() {
    const plattform::Endpunkt4 ort{0x7F000001, Einstellungen::vom_build().dienst_port};
    auto dienst = plattform::dienst_besitzer(DIENST_NAME);
    auto tabelle = plattform::tcp_lauschsockets();
    std::vector<std::uint64_t> lauscher;
    if (tabelle)
        for (const auto& l : *tabelle)
            if (l.ort == ort) lauscher.push_back(l.besitzer);
    // The service's process comes first; under Wine the owner 0 follows it.
    std::string bild = dienst && !dienst->empty() ? abbild(dienst->front()) : "-";
    std::printf("dienst=%s abbild=%s lauscher=%s verbindung=%s\n",
                dienst ? liste(*dienst).c_str() : dienst.fehler().c_str(), bild.c_str(),
                tabelle ? liste(lauscher).c_str() : tabelle.fehler().c_str(),
                verbindung_zeigen(ort).c_str());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wcscmp(argv[1], L"--besitzer") == 0) return besitzer_zeigen();
    auto s = anfrage_senden(Anfrage{Anfrage::Status{}});
    if (!s) {
        std::printf("FEHLER: %s\n", s.fehler().c_str());
        return 1;
    }
    std::printf("%s\n", status_schreiben(*s).c_str());
    return 0;
}
