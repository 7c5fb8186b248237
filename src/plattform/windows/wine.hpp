#pragma once
// Whether this process runs under Wine, which leaves some of the system's answers empty.

#include <windows.h>

namespace plattform::win {

inline bool unter_wine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace plattform::win
