// The system's random source.
#include "plattform/plattform.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

TEST(Zufall, FuelltUndWiederholtSichNicht) {
    std::vector<std::uint8_t> a(64), b(64);
    EXPECT_TRUE(plattform::zufall_system(a).ok());
    EXPECT_TRUE(plattform::zufall_system(b).ok());
    EXPECT_NE(a, b);
    EXPECT_NE(a, std::vector<std::uint8_t>(64, 0));
    // More than one call of the system gives: the end is filled too.
    std::vector<std::uint8_t> gross(3u << 20);
    EXPECT_TRUE(plattform::zufall_system(gross).ok());
    EXPECT_NE(std::vector<std::uint8_t>(gross.end() - 64, gross.end()),
              std::vector<std::uint8_t>(64, 0));
}
