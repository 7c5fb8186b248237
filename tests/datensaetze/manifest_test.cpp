/*
 * Checks which JSON texts manifest_lesen accepts and what the record then holds. A small builder
 * puts two valid file entries into an object, so that a case need only state the keys in front of
 * them. One test compares the values, a table checks acceptance alone, and the last test pins the
 * value of a list that was left out.
 */
#include "datensaetze/manifest.hpp"

#include <gtest/gtest.h>

namespace {
// Has no braces and no leading comma, so the text put before it must be empty or end in a comma.
const char* DATEIEN = R"("linux":{"datei":"l.AppImage","sha256":"AB"},)"
                      R"("windows":{"datei":"w.exe","sha256":"cd"})";

std::string objekt(const std::string& davor) {
    return "{" + davor + DATEIEN + "}";
}
} // namespace

TEST(Manifest, ObjektformVollstaendig) {
    auto m = manifest_lesen(objekt(R"("version":"0.2.6","neu":["a","b"],)"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->version, "0.2.6");
    EXPECT_EQ(m->neu, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m->linux, (Datei{"l.AppImage", "AB"})); // upper case stays as written
    EXPECT_EQ(m->windows, (Datei{"w.exe", "cd"}));
}

// An object needs version, linux and windows; unknown keys are skipped, but a repeated known key
// is refused, also inside a file entry. The array form takes version, list and two files, and a
// fifth value is refused. A file entry may itself be an array inside an object.
TEST(Manifest, Lesefaelle) {
    struct Fall {
        std::string text;
        bool liest;
    };
    const std::string datei = R"({"datei":"w.exe","sha256":"cd"})";
    const Fall faelle[] = {
        {objekt(R"("version":"1",)"), true}, // "neu" missing: empty list
        {objekt(R"("version":"1","neu":null,)"), false},
        {objekt(R"("version":"1","extra":{"x":[null]},)"), true},
        {objekt(R"("version":"1","version":"2",)"), false},
        {objekt(R"("version":null,)"), false},
        {objekt(""), false}, // version missing
        {R"({"version":"1","windows":{"datei":"w.exe","sha256":"cd"}})", false},
        {R"(["1",["n"],)" + datei + "," + datei + "]", true},
        {R"(["1",["n"]])", false},
        {R"(["1"])", false},
        {R"(["1",["n"],)" + datei + "," + datei + ",1]", false},
        {R"(["1",null,)" + datei + "," + datei + "]", false},
        {objekt(R"("version":"1",)") + " ", true},
        {objekt(R"("version":"1",)") + " x", false},
        {R"({"version":"1","neu":[],"linux":{"datei":"l"},"windows":)" + datei + "}", false},
        {R"({"version":"1","neu":[],"linux":["l","x"],"windows":)" + datei + "}", true},
        {R"({"version":"1","neu":[],"linux":{"datei":"l","sha256":"x","sha256":"y"},)"
         R"("windows":)" +
             datei + "}",
         false},
        {"", false},
        {"null", false},
    };
    // The table compares only whether the text reads; the input is printed to identify a failing
    // case.
    for (const auto& f : faelle)
        EXPECT_EQ(manifest_lesen(f.text).has_value(), f.liest) << f.text;
}

TEST(Manifest, OhneNeuGibtLeereListe) {
    // The table shows that this text reads, and this test that the missing key leaves an empty
    // list.
    auto m = manifest_lesen(objekt(R"("version":"1",)"));
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->neu.empty());
}
