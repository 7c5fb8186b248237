// The installer's digest, taken piece by piece, and its comparison with the signed one.
#include "update/installation.hpp"
#include "update/pruefsumme.hpp"

#include <cctype>
#include <gtest/gtest.h>
#include <string_view>

TEST(Pruefsumme, GrossKleinschreibungUndForm) {
    const std::string d = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
    std::string gross = d;
    for (char& c : gross)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(pruefsumme_gleich(d, d));
    EXPECT_TRUE(pruefsumme_gleich(d, gross));
    EXPECT_FALSE(pruefsumme_gleich(d, " " + d));
    EXPECT_FALSE(pruefsumme_gleich(d, d + " "));
    EXPECT_FALSE(pruefsumme_gleich(d, "0x" + d));
    EXPECT_FALSE(pruefsumme_gleich(d, d.substr(0, 63)));
    EXPECT_FALSE(pruefsumme_gleich(d, ""));
}

namespace {
Ergebnis<void> aufnehmen(Pruefsumme& p, std::string_view bytes) {
    return p.aufnehmen({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::string pruefsumme_in_stuecken(std::string_view bytes, std::size_t stueck) {
    Pruefsumme p(DOWNLOAD_GRENZE);
    for (std::size_t i = 0; i < bytes.size(); i += stueck)
        EXPECT_TRUE(aufnehmen(p, bytes.substr(i, stueck)));
    return p.hex();
}
} // namespace

TEST(Pruefsumme, InStueckenUndGrenze) {
    EXPECT_EQ(pruefsumme_in_stuecken("test", 4),
              "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
    EXPECT_EQ(pruefsumme_in_stuecken("", 1),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    // Pieces of the download's size, and of odd sizes across the 64-byte blocks, join to the
    // digest of the whole.
    const std::string a(65'536 * 2 + 17, 'a');
    for (std::size_t stueck :
         {std::size_t{8192}, std::size_t{65'536}, std::size_t{1}, std::size_t{63}, a.size()}) {
        EXPECT_EQ(pruefsumme_in_stuecken(a, stueck),
                  "c5e33faedb41ecc23507197af1d853212ff36641279638ebc1288c90f417404f")
            << stueck;
    }

    const std::string x(100, 'x');
    Pruefsumme genau(100);
    EXPECT_TRUE(aufnehmen(genau, x));
    Pruefsumme zu_klein(99);
    EXPECT_EQ(aufnehmen(zu_klein, x).fehler(), "Datei zu groß");
    // Past the bound over several pieces: the piece that crosses it is refused and not taken.
    Pruefsumme ueber(99);
    ASSERT_TRUE(aufnehmen(ueber, x.substr(0, 60)));
    EXPECT_EQ(aufnehmen(ueber, x.substr(0, 40)).fehler(), "Datei zu groß");
    EXPECT_EQ(ueber.hex(), pruefsumme_in_stuecken(x.substr(0, 60), 60));
    EXPECT_TRUE(aufnehmen(ueber, x.substr(0, 39)));
}
