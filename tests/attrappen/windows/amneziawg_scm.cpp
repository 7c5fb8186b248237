// The simulator's amneziawg.exe for Windows: the same program, and besides its files a real
// tunnel service "AmneziaWGTunnel$<name>" under the control manager, so that sc.exe itself
// answers the service's query.
#include <string>
#include <windows.h>

int simulator_amneziawg(int argc, char** argv);

namespace {
// Each char becomes one wchar_t without any decoding, so the tunnel name has to be ASCII.
std::wstring breit(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

std::wstring dienst(const std::string& tunnel) {
    return L"AmneziaWGTunnel$" + breit(tunnel);
}

// Takes the file name without its last extension: "C:\T\a.b.conf" gives "a.b", and a name without
// a dot stays whole.
std::string stamm(std::string pfad) {
    auto schraeg = pfad.find_last_of("\\/");
    if (schraeg != std::string::npos) pfad = pfad.substr(schraeg + 1);
    auto punkt = pfad.rfind('.');
    return punkt == std::string::npos ? pfad : pfad.substr(0, punkt);
}

// Polls up to 200 times, 50 ms apart, so about 10 s; false means a failed query or that the time
// ran out.
bool warten_auf(SC_HANDLE s, DWORD zustand) {
    for (int i = 0; i < 200; ++i) {
        SERVICE_STATUS st{};
        if (!QueryServiceStatus(s, &st)) return false;
        if (st.dwCurrentState == zustand) return true;
        Sleep(50);
    }
    return false;
}

void installieren(const std::string& tunnel) {
    SC_HANDLE scm = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!scm) return;
    wchar_t exe[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring ordner(exe, n);
    ordner = ordner.substr(0, ordner.find_last_of(L'\\'));
    std::wstring name = dienst(tunnel);
    // The path is quoted because it may contain spaces; the service name follows because
    // tunneldienst.exe exits with 2 unless it gets exactly one argument.
    std::wstring befehl = L"\"" + ordner + L"\\tunneldienst.exe\" " + name;
    SC_HANDLE s =
        CreateServiceW(scm, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                       befehl.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    // Creation fails when the service already exists, as on a second install, so the existing one
    // is opened and started.
    if (!s) s = OpenServiceW(scm, name.c_str(), SERVICE_ALL_ACCESS);
    if (s) {
        StartServiceW(s, 0, nullptr);
        warten_auf(s, SERVICE_RUNNING);
        CloseServiceHandle(s);
    }
    CloseServiceHandle(scm);
}

void entfernen(const std::string& tunnel) {
    SC_HANDLE scm = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!scm) return;
    SC_HANDLE s = OpenServiceW(scm, dienst(tunnel).c_str(), SERVICE_ALL_ACCESS);
    if (s) {
        SERVICE_STATUS st{};
        // The stop request fails for a service that isn't running; the wait is then skipped and
        // the service is still deleted.
        if (ControlService(s, SERVICE_CONTROL_STOP, &st)) warten_auf(s, SERVICE_STOPPED);
        DeleteService(s);
        CloseServiceHandle(s);
    }
    CloseServiceHandle(scm);
}
} // namespace

int main(int argc, char** argv) {
    int code = simulator_amneziawg(argc, argv);
    std::string befehl = argc > 1 ? argv[1] : "";
    // Installing takes the path of a configuration file and needs the simulator's success;
    // uninstalling takes the bare tunnel name and runs whatever the code.
    if (argc == 3 && befehl == "/installtunnelservice" && code == 0) installieren(stamm(argv[2]));
    if (argc == 3 && befehl == "/uninstalltunnelservice") entfernen(argv[2]);
    return code;
}
