// Asks the window "VeltoVPN" of another process what Win32 knows of it, one "key value" line
// each: its title, its client size, the minimum it reports (WM_GETMINMAXINFO, turned back into
// a client size), its client size after a move to 100 x 100 (the system must refuse to shrink
// it below that minimum) and after the move back. Ends with 1 when there is no such window.
//
// Without a window manager (Xvfb) the X side never shows the minimum: Wine puts it into
// WM_NORMAL_HINTS only for a manager to enforce. Win32 enforces it itself.
#include <cstdio>
#include <windows.h>

namespace {

struct Innen {
    long breite;
    long hoehe;
};

Innen innen(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// The frame around the client area for this window's styles.
Innen rahmen(HWND w) {
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrW(w, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(w, GWL_EXSTYLE)));
    return {r.right - r.left, r.bottom - r.top};
}

void minimum_ausgeben(HWND w) {
    MINMAXINFO mmi{};
    // The system carries the structure across the process boundary and back.
    SendMessageW(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    Innen f = rahmen(w);
    std::printf("minimum %ld %ld\n", mmi.ptMinTrackSize.x - f.breite,
                mmi.ptMinTrackSize.y - f.hoehe);
}

void verkleinern_ausgeben(HWND w) {
    RECT vorher{};
    GetWindowRect(w, &vorher);
    constexpr UINT nur_groesse = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(w, nullptr, 0, 0, 100, 100, nur_groesse);
    Innen klein = innen(w);
    std::printf("verkleinert %ld %ld\n", klein.breite, klein.hoehe);
    SetWindowPos(w, nullptr, 0, 0, vorher.right - vorher.left, vorher.bottom - vorher.top,
                 nur_groesse);
    Innen wieder = innen(w);
    std::printf("wieder %ld %ld\n", wieder.breite, wieder.hoehe);
}

} // namespace

int wmain() {
    HWND w = FindWindowW(nullptr, L"VeltoVPN");
    if (!w) {
        std::printf("fenster keins\n");
        return 1;
    }
    wchar_t titel[256] = {};
    GetWindowTextW(w, titel, 256);
    std::printf("titel %ls\n", titel);
    Innen i = innen(w);
    std::printf("innen %ld %ld\n", i.breite, i.hoehe);
    minimum_ausgeben(w);
    verkleinern_ausgeben(w);
    return 0;
}
