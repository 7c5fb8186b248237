// Every tool-tip of the window reads in the theme's tool-tip text, whatever the item it explains
// is drawn in.
#include "gui/icons.hpp"
#include "gui/seite_aufbau.hpp"

namespace {

struct Tooltip : SeitenAufbau {};

ImU32 farbe_u32(Farbe f) {
    return IM_COL32(f.r, f.g, f.b, f.a);
}

} // namespace

TEST_F(Tooltip, InDerTextfarbeDesThemas) {
    struct Fall {
        Seite seite;
        std::string ziel;
        const char* tipp;
    };
    const Fall faelle[] = {
        {Seite::Start, ICON_ZAHNRAD, "Einstellungen"},
        {Seite::Start, std::string(ICON_PFEIL_HOCH) + " Update 0.3.0", "Neue Version verfügbar"},
        {Seite::Einstellungen, std::string(ICON_ENTFERNEN) + " g1", "Gerät entfernen"},
    };
    // The tool-tip is a pop-up: its fill and border, and text in the theme's text colour.
    const ImU32 fuellung = farbe_u32(farbe_hex(0x0A0D21));
    const ImU32 rand = farbe_u32(farbe_hex(0x1D2033));
    const ImU32 schrift = farbe_u32(farbe_hex(0xB5BDD3));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tipp);
        App& app = erstellen();
        UpdateAngebot angebot;
        angebot.manifest.version = "0.3.0";
        app.update = angebot;
        GeraetInfo g;
        g.id = "g1";
        g.name = "Laptop";
        app.geraeteliste = std::vector{g};
        app.seite = f.seite;
        bild();
        bild();
        ASSERT_TRUE(a.kopflos.zeigen(f.ziel, [this] { a.app->zeichnen(); }));
        std::map<ImU32, int> farben = fensterfarben("##Tooltip_00");
        ASSERT_FALSE(farben.empty()) << "no tool-tip";
        EXPECT_GT(farben[schrift], 0);
        for (const auto& [farbe, ecken] : farben)
            EXPECT_TRUE(farbe == fuellung || farbe == rand || farbe == schrift)
                << std::hex << farbe << " on " << std::dec << ecken << " vertices";
    }
}
