#pragma once
// UTF-8 <-> UTF-16 for the Win32 calls, and the owners of the handles this side uses.

#include "../besitz.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <windows.h>

namespace plattform::win {

// Strict: absent when the input is not well-formed (ill-formed UTF-8, lone surrogates).
std::optional<std::wstring> breit(std::string_view utf8);
std::optional<std::string> schmal(std::wstring_view utf16);

// Lossy for texts that only reach a reader (system messages): ill-formed units become U+FFFD.
std::string schmal_ersetzen(std::wstring_view utf16);

inline void handle_schliessen(HANDLE h) {
    CloseHandle(h);
}
// INVALID_HANDLE_VALUE is not a constant expression, so null stands for "none"; the callers
// turn INVALID_HANDLE_VALUE into null before they keep a handle.
using Handle = Besitz<HANDLE, handle_schliessen, nullptr>;

inline HANDLE oder_null(HANDLE h) {
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

// Whether this process runs under Wine, which leaves some of the system's answers empty.
inline bool unter_wine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace plattform::win
