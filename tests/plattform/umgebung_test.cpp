// The first argument of the command line, as the program's entry hands it over.
#include "plattform/plattform.hpp"

#include <gtest/gtest.h>

TEST(Umgebung, ErstesArgumentUnveraendertOderKeins) {
    char programm[] = "veltovpn", dienst[] = "--dienst", mehr[] = "x", leer[] = "",
         roh[] = "\xFF\xFE";
    char* nur_programm[] = {programm, nullptr};
    char* zwei[] = {programm, dienst, mehr, nullptr};
    char* mit_leerem[] = {programm, leer, nullptr};
    char* mit_rohem[] = {programm, roh, nullptr};
    EXPECT_FALSE(plattform::erstes_argument(0, nur_programm + 1).has_value());
    EXPECT_FALSE(plattform::erstes_argument(1, nur_programm).has_value());
    EXPECT_EQ(plattform::erstes_argument(3, zwei), "--dienst");
    EXPECT_EQ(plattform::erstes_argument(2, mit_leerem), "");
    // Bytes that are no UTF-8 are handed on as they are; the commands answer them themselves.
    EXPECT_EQ(plattform::erstes_argument(2, mit_rohem), "\xFF\xFE");
}
