// Files and folders: replacing a file by another, deleting, folders with their parents, the
// bounded read of files on the disk alone, and what stands at a path.
#include "eigenheiten.hpp"
#include "plattform/plattform.hpp"
#include "testordner.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

using eigenheiten::code_text;

namespace {
// A device, and the codes of a file longer than the bound and of something that is no file.
#if defined(_WIN32)
const std::string GERAET = "NUL";
constexpr int ZU_LANG = ERROR_FILE_TOO_LARGE;
constexpr int KEINE_DATEI = ERROR_BAD_FILE_TYPE;
#else
const std::string GERAET = "/dev/null";
constexpr int ZU_LANG = EFBIG;
constexpr int KEINE_DATEI = EINVAL;
#endif

std::string inhalt(const std::string& pfad) {
    auto r = plattform::datei_lesen(pfad);
    return r ? *r : "<" + r.fehler() + ">";
}
} // namespace

TEST(Datei, ErsetzenTauschtDenInhalt) {
    const std::string ordner = testordner_anlegen("velto-ersetzen-");
    using plattform::pfad_verbinden;
    EXPECT_TRUE(
        plattform::ordner_anlegen(pfad_verbinden(pfad_verbinden(ordner, "tief"), "unten")).ok());
    EXPECT_TRUE(plattform::existiert(pfad_verbinden(pfad_verbinden(ordner, "tief"), "unten")));
    const std::string ziel = pfad_verbinden(ordner, "konto.json");
    const std::string neu = pfad_verbinden(ordner, "konto.neu");
    ASSERT_TRUE(plattform::datei_schreiben(ziel, "alt").ok());
    ASSERT_TRUE(plattform::datei_schreiben(neu, "neu \xE2\x80\x93 inhalt", true).ok());
    EXPECT_TRUE(plattform::datei_ersetzen(neu, ziel).ok());
    EXPECT_EQ(inhalt(ziel), "neu \xE2\x80\x93 inhalt");
    EXPECT_FALSE(plattform::existiert(neu));
    // Nothing left to move: the target stays as it is.
    EXPECT_FALSE(plattform::datei_ersetzen(neu, ziel).ok());
    EXPECT_EQ(inhalt(ziel), "neu \xE2\x80\x93 inhalt");
    EXPECT_FALSE(plattform::datei_lesen(neu).ok());
    // Also where nothing stood before.
    ASSERT_TRUE(plattform::datei_schreiben(neu, "erst").ok());
    const std::string frei = pfad_verbinden(ordner, "frei.json");
    EXPECT_TRUE(plattform::datei_ersetzen(neu, frei).ok());
    EXPECT_EQ(inhalt(frei), "erst");

    EXPECT_TRUE(plattform::datei_loeschen(ziel));
    EXPECT_FALSE(plattform::datei_loeschen(ziel));
    EXPECT_TRUE(plattform::ordner_entfernen(ordner));
    EXPECT_FALSE(plattform::existiert(ordner));
    EXPECT_FALSE(plattform::ordner_entfernen(ordner));
}

TEST(Datei, BegrenztesLesenNurVonDateienAufDerPlatte) {
    const std::string ordner = testordner_anlegen("velto-begrenzt-");
    const std::string datei = plattform::pfad_verbinden(ordner, "konto.json");
    const std::string fehlt = plattform::pfad_verbinden(ordner, "fehlt");
    ASSERT_TRUE(plattform::datei_schreiben(datei, "12345").ok());
    auto gelesen = plattform::datei_lesen_begrenzt(datei, 5);
    EXPECT_EQ(gelesen.ok() ? *gelesen : gelesen.fehler(), "12345");
    auto zu_lang = plattform::datei_lesen_begrenzt(datei, 4);
    ASSERT_FALSE(zu_lang.ok());
    EXPECT_TRUE(zu_lang.fehler().ends_with(code_text(ZU_LANG))) << zu_lang.fehler();
    // A folder and a device (a character device, not a file on a disk).
    EXPECT_FALSE(plattform::datei_lesen_begrenzt(ordner, 100).ok());
    auto geraet = plattform::datei_lesen_begrenzt(GERAET, 100);
    ASSERT_FALSE(geraet.ok());
    EXPECT_TRUE(geraet.fehler().ends_with(code_text(KEINE_DATEI))) << geraet.fehler();
    EXPECT_FALSE(plattform::datei_lesen_begrenzt(fehlt, 100).ok());

    auto a = plattform::datei_angabe(datei);
    EXPECT_EQ(a.art, plattform::Dateiart::Datei);
    EXPECT_EQ(a.groesse, std::uint64_t{5});
    EXPECT_EQ(plattform::datei_angabe(ordner).art, plattform::Dateiart::Anderes);
    EXPECT_EQ(plattform::datei_angabe(GERAET).art, plattform::Dateiart::Anderes);
    EXPECT_EQ(plattform::datei_angabe(fehlt).art, plattform::Dateiart::Fehlt);
    EXPECT_EQ(plattform::datei_angabe(plattform::pfad_verbinden(fehlt, "auch")).art,
              plattform::Dateiart::Fehlt);
    EXPECT_TRUE(plattform::ordner_entfernen(ordner));
}
