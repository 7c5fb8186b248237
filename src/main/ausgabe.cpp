/*
 * Writes bytes through the system calls of Windows or POSIX instead of the C runtime's streams.
 * Both variants loop until everything is out and, on a failed write, drop the rest without telling
 * the caller.
 */
#include "ausgabe.hpp"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
#if defined(_WIN32)
void schreiben(DWORD strom, std::string_view bytes) {
    // Only a caller that redirected the output gets a handle here (GUI subsystem).
    HANDLE h = GetStdHandle(strom);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
    while (!bytes.empty()) {
        DWORD n = 0;
        if (!WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr)) return;
        // A write may take only part: after 4 of 10 bytes, the loop goes on with the other 6.
        bytes.remove_prefix(n);
    }
}
#else
void schreiben(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}
#endif
} // namespace

#if defined(_WIN32)
void standardausgabe(std::string_view bytes) {
    schreiben(STD_OUTPUT_HANDLE, bytes);
}
void fehlerausgabe(std::string_view bytes) {
    schreiben(STD_ERROR_HANDLE, bytes);
}
#else
void standardausgabe(std::string_view bytes) {
    schreiben(1, bytes);
}
void fehlerausgabe(std::string_view bytes) {
    schreiben(2, bytes);
}
#endif
