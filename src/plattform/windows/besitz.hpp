#pragma once
// The owners of the handles and buffers that several files of this side use; an owner that only
// one file needs lives in that file.

#include "../besitz.hpp"

#include <windows.h>

namespace plattform::win {

inline void handle_schliessen(HANDLE h) {
    CloseHandle(h);
}
// INVALID_HANDLE_VALUE is not a constant expression, so null stands for "none"; the callers
// turn INVALID_HANDLE_VALUE into null before they keep a handle.
using Handle = Besitz<HANDLE, handle_schliessen, nullptr>;

inline HANDLE oder_null(HANDLE h) {
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

// Memory the system handed over from LocalAlloc (FormatMessage's text, DPAPI's output, security
// descriptors and SID texts).
template <class T>
void lokal_freigeben(T* p) {
    LocalFree(p);
}
template <class T>
using Lokal = Besitz<T*, lokal_freigeben<T>, nullptr>;

} // namespace plattform::win
