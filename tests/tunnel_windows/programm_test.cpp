// Running AmneziaWG's programs: the output of a success as it is, the error text of a failure
// from its standard error, both made valid UTF-8. How programs are run is the platform's
// (tests/plattform/prozess_test.cpp).
#include "plattform/plattform.hpp"
#include "tunnel_windows/amneziawg.hpp"

#include <gtest/gtest.h>

TEST(ProgrammAusfuehren, AusgabeFehlerUndCode) {
    auto ok = programm_ausfuehren("/bin/sh", {"-c", "printf ' a b \\n'; echo x >&2"});
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(*ok, " a b \n"); // success: not trimmed

    auto fehlschlag =
        programm_ausfuehren("/bin/sh", {"-c", "printf '\\n  nein \\r\\n' >&2; exit 3"});
    ASSERT_FALSE(fehlschlag.ok());
    EXPECT_EQ(fehlschlag.fehler(), "nein");

    auto kaputt = programm_ausfuehren("/bin/sh", {"-c", "printf 'a\\377b'; exit 0"});
    EXPECT_EQ(*kaputt, "a\xEF\xBF\xBD"
                       "b");

    auto fehlt = programm_ausfuehren("/gibt/es/nicht.exe", {});
    ASSERT_FALSE(fehlt.ok());
    EXPECT_NE(fehlt.fehler().find("(os error 2)"), std::string::npos);
}
