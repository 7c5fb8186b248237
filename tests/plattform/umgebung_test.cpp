// Environment variables, the command line's first argument, the program's path, joining paths,
// known folders.
#include "eigenheiten.hpp"
#include "plattform/plattform.hpp"

#include <gtest/gtest.h>
#include <string>

using eigenheiten::roh;
using eigenheiten::Umgebungswert;

TEST(Umgebung, WertAlsUtf8UndFehlendWennErKeinUnicodeIst) {
    // The value mixes backslashes with characters of two, three and four UTF-8 bytes. The last one
    // needs a surrogate pair in UTF-16, so a conversion unit by unit would break it.
    Umgebungswert wert("VELTO_TEST", roh("C:\\Daten\\ä–\xF0\x9F\x98\x80"));
    EXPECT_EQ(plattform::umgebung("VELTO_TEST").value_or("?"), "C:\\Daten\\ä–\xF0\x9F\x98\x80");
    // An empty value is still a value: if it were reported as missing, value_or would give "?" and
    // the comparison would fail.
    wert.setzen(roh(""));
    EXPECT_EQ(plattform::umgebung("VELTO_TEST").value_or("?"), "");
    // A variable that is set but holds no Unicode gives the same answer as one that is not set, so
    // a caller cannot tell the two apart.
    wert.setzen(eigenheiten::ungueltig());
    EXPECT_FALSE(plattform::umgebung("VELTO_TEST").has_value());
    wert.setzen(std::nullopt);
    EXPECT_FALSE(plattform::umgebung("VELTO_TEST").has_value());
    // A value longer than a first buffer.
    wert.setzen(roh(std::string(5000, 'x')));
    EXPECT_EQ(plattform::umgebung("VELTO_TEST").value_or("?").size(), size_t{5000});
}

#if defined(_WIN32)
TEST(UmgebungUnterWindows, ErstesArgumentAlsUtf8OderKeinsBeiUngueltigemUtf16) {
    // These are writable arrays because argv takes pointers to non-const characters. In einsam,
    // 0xDC00 is a low surrogate with no high one before it, which is invalid UTF-16.
    wchar_t programm[] = L"veltovpn.exe", dienst[] = L"--dienst", umlaut[] = L"\u00e4\u2013",
            einsam[] = {L'a', static_cast<wchar_t>(0xDC00), 0};
    wchar_t* nur_programm[] = {programm, nullptr};
    wchar_t* mit_dienst[] = {programm, dienst, umlaut, nullptr};
    wchar_t* mit_umlaut[] = {programm, umlaut, nullptr};
    wchar_t* mit_einsamem[] = {programm, einsam, nullptr};
    EXPECT_FALSE(plattform::erstes_argument(1, nur_programm).has_value());
    // Only argv[1] is returned; the further argument in mit_dienst has no influence.
    EXPECT_EQ(plattform::erstes_argument(3, mit_dienst).value_or("?"), "--dienst");
    EXPECT_EQ(plattform::erstes_argument(2, mit_umlaut).value_or("?"), "ä–");
    EXPECT_FALSE(plattform::erstes_argument(2, mit_einsamem).has_value());
}
#else
TEST(UmgebungUnterPosix, ErstesArgumentUnveraendertOderKeins) {
    char programm[] = "veltovpn", dienst[] = "--dienst", mehr[] = "x", leer[] = "",
         bytes[] = "\xFF\xFE";
    char* nur_programm[] = {programm, nullptr};
    char* zwei[] = {programm, dienst, mehr, nullptr};
    char* mit_leerem[] = {programm, leer, nullptr};
    char* mit_rohem[] = {programm, bytes, nullptr};
    // With argc 0 not even a program name exists. The pointer passed here stands on the closing
    // null entry, so reading argv[1] would already leave the array.
    EXPECT_FALSE(plattform::erstes_argument(0, nur_programm + 1).has_value());
    EXPECT_FALSE(plattform::erstes_argument(1, nur_programm).has_value());
    EXPECT_EQ(plattform::erstes_argument(3, zwei), "--dienst");
    // An empty argument is present, not missing: an optional without a value would not compare
    // equal to "".
    EXPECT_EQ(plattform::erstes_argument(2, mit_leerem), "");
    // Bytes that are no UTF-8 are handed on as they are; the commands answer them themselves.
    EXPECT_EQ(plattform::erstes_argument(2, mit_rohem), "\xFF\xFE");
}
#endif

TEST(Umgebung, ProgrammpfadUndPfade) {
    auto pfad = plattform::programm_pfad();
    ASSERT_TRUE(pfad.has_value());
#if defined(_WIN32)
    // The check is tied to the file name of the test program, so renaming that program means
    // changing both platform branches here.
    EXPECT_TRUE(pfad->ends_with("\\test_plattform.exe")) << *pfad;
    const std::string wurzel = "C:\\";
#else
    EXPECT_TRUE(pfad->ends_with("/test_plattform")) << *pfad;
    const std::string wurzel = "/";
#endif
    const std::string t(1, plattform::trenner());
    EXPECT_EQ(plattform::pfad_verbinden(wurzel + "a", "b"), wurzel + "a" + t + "b");
    // A separator already at the end of the folder is not doubled: "/a/" and "b" give "/a/b", the
    // same as "/a" and "b".
    EXPECT_EQ(plattform::pfad_verbinden(wurzel + "a" + t, "b"), wurzel + "a" + t + "b");
    EXPECT_EQ(plattform::elternordner(wurzel + "a" + t + "b.exe").value_or("?"), wurzel + "a");
    // Directly below the root the separator stays: "/b.exe" gives "/", while "/a/b.exe" above
    // gives "/a" without one.
    EXPECT_EQ(plattform::elternordner(wurzel + "b.exe").value_or("?"), wurzel);
    EXPECT_FALSE(plattform::elternordner("b.exe").has_value());
}

TEST(Umgebung, BekannteOrdner) {
    EXPECT_TRUE(plattform::ordner_roaming().has_value());
    EXPECT_TRUE(plattform::ordner_lokal().has_value());
    // This folder must really exist, because testordner_anlegen creates its folders directly in
    // it. For the two above, a path is enough.
    EXPECT_TRUE(plattform::existiert(plattform::ordner_temp()));
}

#if defined(_WIN32)
// Windows names only known folders that exist.
TEST(UmgebungUnterWindows, BekannteOrdnerExistieren) {
    auto roaming = plattform::ordner_roaming();
    auto lokal = plattform::ordner_lokal();
    EXPECT_TRUE(roaming.has_value() && plattform::existiert(*roaming));
    EXPECT_TRUE(lokal.has_value() && plattform::existiert(*lokal));
}
#endif
