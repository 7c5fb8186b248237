// The tunnel service that the simulator's amneziawg.exe registers: it only runs until stopped.
#include <windows.h>

namespace {
SERVICE_STATUS_HANDLE griff = nullptr;
HANDLE stopp = nullptr;

void melden(DWORD zustand) {
    SERVICE_STATUS st{};
    st.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    st.dwCurrentState = zustand;
    st.dwControlsAccepted = zustand == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    SetServiceStatus(griff, &st);
}

DWORD WINAPI behandeln(DWORD befehl, DWORD, void*, void*) {
    if (befehl == SERVICE_CONTROL_STOP || befehl == SERVICE_CONTROL_SHUTDOWN) SetEvent(stopp);
    return NO_ERROR;
}

void WINAPI haupt(DWORD, wchar_t** argv) {
    griff = RegisterServiceCtrlHandlerExW(argv[0], behandeln, nullptr);
    if (!griff) return;
    melden(SERVICE_RUNNING);
    WaitForSingleObject(stopp, INFINITE);
    melden(SERVICE_STOPPED);
}
} // namespace

// The service's name is the one argument.
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    stopp = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SERVICE_TABLE_ENTRYW tabelle[] = {{argv[1], haupt}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherW(tabelle) ? 0 : 1;
}
