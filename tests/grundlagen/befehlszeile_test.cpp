// Arguments quoted for Windows command lines (the C runtime reads them back unchanged).
#include "grundlagen/befehlszeile.hpp"

#include <gtest/gtest.h>

// Quotes are added only for empty text, blanks, tabs or quotes. Backslashes double only before a
// quote, including the closing one: "ende \" needs two at its end, or the closing quote would be
// escaped. Two before an inner quote become four, plus one for the quote.
TEST(Befehlszeile, ArgumenteNachDenRegelnDerCLaufzeit) {
    struct Fall {
        const char* ein;
        const char* aus;
    };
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
        EXPECT_EQ(grundlagen::argument_quoten(f.ein), f.aus) << f.ein;
    EXPECT_EQ(grundlagen::befehlszeile_bauen("C:\\Program Files\\sc.exe", {"stop", "Velto VPN"}),
              "\"C:\\Program Files\\sc.exe\" stop \"Velto VPN\"");
}
