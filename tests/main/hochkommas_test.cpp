// Quoting for PowerShell's single-quoted strings and for Windows command lines.
#include "plattform/befehlszeile.hpp"

#include <gtest/gtest.h>

// Checks two kinds of quoting as tables of input and expected output. For PowerShell, the ASCII
// apostrophe and the typographic single quotes U+2018 to U+201B are each doubled, while other
// bytes pass unchanged, even a sequence cut off after two bytes. For command lines, single
// arguments are quoted first and then a whole line is built from program and arguments.
TEST(Hochkommas, JedesEinfacheAnfuehrungszeichenWirdVerdoppelt) {
    struct Fall {
        const char* ein;
        const char* aus;
    };
    for (auto f : std::initializer_list<Fall>{
             {"O'Neil", "O''Neil"},
             {"ohne", "ohne"},
             {"", ""},
             {"it\xE2\x80\x99s", "it\xE2\x80\x99\xE2\x80\x99s"},
             {"\xE2\x80\x98\xE2\x80\x9A\xE2\x80\x9B", "\xE2\x80\x98\xE2\x80\x98\xE2\x80\x9A\xE2\x80"
                                                      "\x9A\xE2\x80\x9B\xE2\x80\x9B"},
             {"''", "''''"},
             // Neighbours of the four: the double quotes U+201C and U+201D, the en dash U+2013.
             {"\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x93", "\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x93"},
             {"C:\\Users\\O'Brien\\Downloads\\x.exe", "C:\\Users\\O''Brien\\Downloads\\x.exe"},
             {"ende\xE2\x80", "ende\xE2\x80"},
         })
        EXPECT_EQ(plattform::hochkommas_verdoppeln(f.ein), f.aus) << f.ein;
}

TEST(Befehlszeile, ArgumenteNachDenRegelnDerCLaufzeit) {
    struct Fall {
        const char* ein;
        const char* aus;
    };
    // Quotes are added only for empty text, white space or a quote inside. Backslashes double only
    // before a quote: two before an inner quote become five, four for themselves and one for the
    // quote. The one ending "ende \" doubles because the closing quote follows, while "ende\"
    // stays bare.
    for (auto f : std::initializer_list<Fall>{
             {"einfach", "einfach"},
             {"", "\"\""},
             {"mit leer", "\"mit leer\""},
             {"tab\there", "\"tab\there\""},
             {"a\"b", "\"a\\\"b\""},
             {"ende\\", "ende\\"},
             {"ende \\", "\"ende \\\\\""},
             {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
             {"\\\\server\\share", "\\\\server\\share"},
             {"\"C:\\x y\\v.exe\" --dienst", "\"\\\"C:\\x y\\v.exe\\\" --dienst\""},
         })
        EXPECT_EQ(plattform::argument_quoten(f.ein), f.aus) << f.ein;
    // The program path is quoted like an argument, and "stop" stays bare between the two quoted
    // parts.
    EXPECT_EQ(plattform::befehlszeile_bauen("C:\\Program Files\\sc.exe", {"stop", "Velto VPN"}),
              "\"C:\\Program Files\\sc.exe\" stop \"Velto VPN\"");
}
