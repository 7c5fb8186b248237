#pragma once
// What the cases that run on both sides need in each side's own terms: the calling thread's last
// error (errno, GetLastError on Windows), the text that carries its code, and variables of this
// process's environment.

#include <cerrno>
#include <optional>
#include <string>
#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace eigenheiten {

// The code that letzter_systemfehler() reports.
inline int letzter_fehler() {
#if defined(_WIN32)
    return static_cast<int>(GetLastError());
#else
    return errno;
#endif
}

inline void letzten_fehler_setzen(int code) {
#if defined(_WIN32)
    SetLastError(static_cast<DWORD>(code));
#else
    errno = code;
#endif
}

// How the platform's error texts end.
inline std::string code_text(int code) {
    return "(os error " + std::to_string(code) + ")";
}

// A value in the side's own characters: UTF-16 units on Windows, bytes elsewhere.
#if defined(_WIN32)
using Roh = std::wstring;
#else
using Roh = std::string;
#endif

// The UTF-8 text in the side's own characters.
inline Roh roh(const std::string& utf8) {
#if defined(_WIN32)
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
#else
    return utf8;
#endif
}

// A value that is no valid Unicode on this side: a lone surrogate, or a byte that no UTF-8
// sequence holds.
inline Roh ungueltig() {
#if defined(_WIN32)
    return {L'a', static_cast<wchar_t>(0xD800), L'b'};
#else
    return "a\xFF"
           "b";
#endif
}

// Sets a variable of this process's environment (absent: removes it) while it lives; the value
// it had comes back at the end.
class Umgebungswert {
  public:
    Umgebungswert(const std::string& name, const std::optional<Roh>& wert)
        : name_(roh(name)), vorher_(lesen(name_)) {
        setzen(wert);
    }
    ~Umgebungswert() { schreiben(name_, vorher_); }
    Umgebungswert(const Umgebungswert&) = delete;
    Umgebungswert& operator=(const Umgebungswert&) = delete;

    void setzen(const std::optional<Roh>& wert) { schreiben(name_, wert); }

  private:
    static std::optional<Roh> lesen(const Roh& name) {
#if defined(_WIN32)
        SetLastError(ERROR_SUCCESS);
        DWORD n = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
        if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        if (n == 0) return std::wstring(); // set, but empty
        std::wstring wert(n, L'\0');
        wert.resize(GetEnvironmentVariableW(name.c_str(), wert.data(), n));
        return wert;
#else
        const char* wert = std::getenv(name.c_str());
        if (wert == nullptr) return std::nullopt;
        return std::string(wert);
#endif
    }
    static void schreiben(const Roh& name, const std::optional<Roh>& wert) {
#if defined(_WIN32)
        SetEnvironmentVariableW(name.c_str(), wert ? wert->c_str() : nullptr);
#else
        if (wert)
            ::setenv(name.c_str(), wert->c_str(), 1);
        else
            ::unsetenv(name.c_str());
#endif
    }

    Roh name_;
    std::optional<Roh> vorher_;
};

} // namespace eigenheiten
