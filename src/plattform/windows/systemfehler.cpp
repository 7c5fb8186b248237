// System error texts on Windows: FormatMessage's text for the code.
#include <windows.h>
// after windows.h
#include "../plattform.hpp"
#include "besitz.hpp"
#include "breit.hpp"

namespace plattform {

// Turns Windows and Winsock error codes into one line of text that ends with the number, and falls
// back to a fixed text when the system knows none.
std::string systemfehler_text(int code) {
    wchar_t* roh = nullptr;
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&roh), 0, nullptr);
    win::Lokal<wchar_t> meldung(roh);
    std::string text;
    if (n > 0 && meldung) text = win::schmal_ersetzen(std::wstring_view(meldung.get(), n));
    // System messages end in a line break: "Access is denied.\r\n" for code 5 becomes "Access is
    // denied. (os error 5)".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.empty()) text = "Unbekannter Fehler";
    return text + " (os error " + std::to_string(code) + ")";
}

// Call it right after the failure, before another system call replaces the code.
std::string letzter_systemfehler() {
    return systemfehler_text(static_cast<int>(GetLastError()));
}

} // namespace plattform
