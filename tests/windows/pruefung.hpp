/*
 * Collects test cases before main and counts their failed checks. FALL defines a function and a
 * static Anmeldung whose constructor adds it to the list behind faelle(). The check macros call
 * melden, which prints and raises the counter but does not leave the case, so a case must return
 * by itself when it cannot go on.
 */
#pragma once
// A minimal check harness for the Windows test program: no test library is built for MinGW
// here. Each failed check prints its place; the program's exit code counts the failures.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace pruefung {

struct Fall {
    const char* name;
    std::function<void()> lauf;
};

// Called during static initialisation from several source files in no fixed order, so the list
// must be ready at the first call.
std::vector<Fall>& faelle();
int& fehlschlaege();

struct Anmeldung {
    Anmeldung(const char* name, std::function<void()> lauf) {
        faelle().push_back({name, std::move(lauf)});
    }
};

inline void melden(const char* datei, int zeile, const std::string& was) {
    std::printf("  FEHLER %s:%d: %s\n", datei, zeile, was.c_str());
    ++fehlschlaege();
}

} // namespace pruefung

#define PRUEF_VERKETTEN2(a, b) a##b
// The extra step expands macro arguments before ## joins them.
#define PRUEF_VERKETTEN(a, b) PRUEF_VERKETTEN2(a, b)
// Declares the function first so the registration can take its address; the last line opens the
// definition, and the body follows the macro.
#define FALL(name)                                                                                 \
    static void name();                                                                            \
    static pruefung::Anmeldung PRUEF_VERKETTEN(anmeldung_, name)(#name, name);                     \
    static void name()

// The do-while makes the check a single statement, usable after an if without braces.
#define PRUEFE(bedingung)                                                                          \
    do {                                                                                           \
        if (!(bedingung)) pruefung::melden(__FILE__, __LINE__, #bedingung);                        \
    } while (0)

// Evaluates each side once and binds it by reference, so calls are not repeated for the message.
#define PRUEFE_GLEICH(a, b)                                                                        \
    do {                                                                                           \
        auto&& wert_a_ = (a);                                                                      \
        auto&& wert_b_ = (b);                                                                      \
        if (!(wert_a_ == wert_b_))                                                                 \
            pruefung::melden(__FILE__, __LINE__,                                                   \
                             std::string(#a " == " #b "  [") + pruefung::zeigen(wert_a_) +         \
                                 "] vs [" + pruefung::zeigen(wert_b_) + "]");                      \
    } while (0)

namespace pruefung {
inline std::string zeigen(const std::string& s) {
    return s;
}
inline std::string zeigen(const char* s) {
    return s;
}
template <class T>
std::string zeigen(const T& t) {
    // The discarded branch is not instantiated, so types without to_string still compile and print
    // "?".
    if constexpr (std::is_arithmetic_v<T>)
        return std::to_string(t);
    else
        return "?";
}
} // namespace pruefung
