// Sends one control code to a service and prints the outcome: "ok", or the error code.
// Wine's sc.exe knows no "interrogate" or "pause".
#include <cstdio>
#include <cwchar>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    SC_HANDLE scm = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE s = scm ? OpenServiceW(scm, argv[1], SERVICE_ALL_ACCESS) : nullptr;
    if (!s) {
        std::printf("%lu\n", GetLastError());
        return 1;
    }
    SERVICE_STATUS st{};
    if (ControlService(s, std::wcstoul(argv[2], nullptr, 10), &st))
        std::printf("ok\n");
    else
        std::printf("%lu\n", GetLastError());
    CloseServiceHandle(s);
    CloseServiceHandle(scm);
    return 0;
}
