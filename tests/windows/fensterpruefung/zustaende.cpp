/*
 * Turns the button places from lageplan() into conditions that a screenshot meets or not.
 * bildschirmzustaende() lays out the states once and builds their conditions with knopf() and
 * titel(); gezeigt() then runs them on as many pictures as the caller likes. Places are kept in
 * points and become pixels only when a picture is there, through skala(), so the conditions fit a
 * window of any scale. Colours are compared with nah(), since drawing may round them.
 */
#include "zustaende.hpp"

#include "gui/icons.hpp"
#include "x_bild.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string hex(std::uint32_t farbe) {
    // Room for "#", six digits and the closing zero; the mask keeps a set top byte from adding
    // digits.
    char t[8];
    std::snprintf(t, sizeof t, "#%06X", farbe & 0xFFFFFF);
    return t;
}

int px(float punkte, const RgbaBild& bild) {
    // At a picture width of 600 the scale is 1.5, so 7 points give 10.5 and round to 11.
    return int(std::lround(punkte * skala(bild)));
}

// Pixels near `farbe` in the rectangle (points).
int zaehlen(const RgbaBild& bild, ImVec2 min, ImVec2 max, std::uint32_t farbe, int toleranz = 3) {
    int n = 0;
    for (int y = px(min.y, bild); y < px(max.y, bild); ++y)
        for (int x = px(min.x, bild); x < px(max.x, bild); ++x)
            if (nah(rgb(bild, x, y), farbe, toleranz)) ++n;
    return n;
}

// Stands in for a button the layout lacks. It never holds, so the state counts as not shown and
// the failure message names the missing item.
Bedingung nicht_im_plan(const std::string& text) {
    return {"„" + text + "“ im Lageplan", [](const RgbaBild&) {
                return std::optional<std::string>("der Lageplan kennt es nicht");
            }};
}

// A usable button: its fill 6 points inside its left edge, on the middle line, and at least 20
// pixels near its label's colour inside it (thin strokes are smoothed into the fill, so few are
// exact).
Bedingung knopf(const Klickziele& ziele, const std::string& text, std::uint32_t fuellung,
                std::uint32_t schrift, const std::string& name) {
    const Klickziel* z = ziele.finden(text);
    if (!z) return nicht_im_plan(name);
    ImVec2 min = z->min, max = z->max;
    ImVec2 punkt(min.x + 6, (min.y + max.y) / 2);
    char ort[64];
    std::snprintf(ort, sizeof ort, "(%.0f, %.0f)", punkt.x, punkt.y);
    std::string was =
        "Knopf „" + name + "“: " + hex(fuellung) + " bei " + ort + ", Schrift " + hex(schrift);
    // Captures by copy: the layout `ziele` belongs to the caller and is gone when the condition
    // runs.
    return {was, [=](const RgbaBild& b) -> std::optional<std::string> {
                std::uint32_t ist = rgb(b, px(punkt.x, b), px(punkt.y, b));
                if (!nah(ist, fuellung)) return "Füllung " + hex(ist);
                // The wide tolerance takes in smoothed strokes but not the fill: AKZENT and HELL
                // are 214 apart in green, KARTE and WARNROT 245 in red.
                int n = zaehlen(b, min, max, schrift, 48);
                if (n < 20) return "nur " + std::to_string(n) + " Pixel in " + hex(schrift);
                return std::nullopt;
            }};
}

// The start page's title: at least `mindestens` pixels of its colour between the top bar
// (below the gear) and the location row.
Bedingung titel(const Klickziele& ziele, const std::string& text, std::uint32_t farbe) {
    const Klickziel* zahnrad = ziele.finden(ICON_ZAHNRAD);
    const Klickziel* standort = ziele.finden("Standort");
    if (!zahnrad || !standort) return nicht_im_plan("Standort");
    // One point clear of the gear and of the location row, over the full width of 400 points, so
    // the title is found wherever it is centred.
    ImVec2 min(0, zahnrad->max.y + 1), max(400, standort->min.y - 1);
    constexpr int mindestens = 150;
    char band[64];
    std::snprintf(band, sizeof band, "y %.0f bis %.0f", min.y, max.y);
    std::string was = "Titel „" + text + "“: " + std::to_string(mindestens) + " Pixel in " +
                      hex(farbe) + ", " + band;
    return {was, [=](const RgbaBild& b) -> std::optional<std::string> {
                // Counted with the narrow default tolerance of 3, which keeps WARNROT apart from
                // AKZENT: their greens, 0x3E and 0x21, differ by 29.
                int n = zaehlen(b, min, max, farbe);
                if (n < mindestens) return std::to_string(n) + " Pixel";
                return std::nullopt;
            }};
}

constexpr std::uint32_t AKZENT = 0xFF2137, HELL = 0xF6F7FB, WARNROT = 0xFF3E4B, GRUEN = 0x22F6C8,
                        KARTE = 0x0A0D21;

} // namespace

float skala(const RgbaBild& bild) {
    return bild.breite / 400.0f;
}

bool nah(std::uint32_t a, std::uint32_t b, int toleranz) {
    // Red, green and blue in turn; one channel too far off is enough to fail, however close the
    // others are.
    for (int s : {16, 8, 0})
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > toleranz) return false;
    return true;
}

bool Bildschirmzustand::gezeigt(const RgbaBild& bild) const {
    // Stops at the first condition that fails; a state with no conditions would count as shown.
    for (const Bedingung& b : bedingungen)
        if (b.abweichung(bild)) return false;
    return true;
}

std::vector<Bildschirmzustand> bildschirmzustaende(const std::optional<UpdateAngebot>& angebot) {
    Klickziele willkommen = lageplan(Lage::Willkommen, angebot);
    Klickziele kasten = lageplan(Lage::Dienstkasten, angebot);
    Klickziele getrennt = lageplan(Lage::StartGetrennt, angebot);
    // Serves two states below: with an offer, a connected start page can show "verbunden" and
    // "update-angeboten" at once.
    Klickziele verbunden = lageplan(Lage::StartVerbunden, angebot);
    Klickziele update = lageplan(Lage::Update, angebot);

    std::vector<Bildschirmzustand> z;
    z.push_back(
        {"willkommen",
         "Willkommensseite, „Mit VeltoID anmelden“ bedienbar",
         {knopf(willkommen, "Mit VeltoID anmelden", AKZENT, HELL, "Mit VeltoID anmelden")}});
    z.push_back(
        {"dienstkasten",
         "angemeldet, „VeltoVPN-Dienst läuft nicht“ (das Fenster erreicht den Dienst nicht)",
         {knopf(kasten, "Dienst einrichten", AKZENT, HELL, "Dienst einrichten")}});
    z.push_back({"getrennt",
                 "Startseite „UNGESCHÜTZT“ mit „Verbinden“",
                 {knopf(getrennt, "Verbinden", AKZENT, HELL, "Verbinden"),
                  titel(getrennt, "UNGESCHÜTZT", WARNROT)}});
    z.push_back({"verbunden",
                 "Startseite „GESCHÜTZT“ mit „Trennen“",
                 {knopf(verbunden, "Trennen", KARTE, WARNROT, "Trennen"),
                  titel(verbunden, "GESCHÜTZT", GRUEN)}});
    // Without an offer this state is left out of the list, so its name is then unknown to a caller
    // that looks it up.
    if (angebot) {
        // The lookup text has to equal the button's label, icon and version included; the name for
        // messages goes without the icon.
        std::string text = std::string(ICON_PFEIL_HOCH) + " Update " + angebot->manifest.version;
        z.push_back({"update-angeboten",
                     "Startseite „GESCHÜTZT“, oben „Update " + angebot->manifest.version + "“",
                     {knopf(verbunden, text, AKZENT, HELL, "Update " + angebot->manifest.version),
                      titel(verbunden, "GESCHÜTZT", GRUEN)}});
    }
    z.push_back({"update-seite",
                 "Seite „Neue Version“ mit „Jetzt installieren“",
                 {knopf(update, "Jetzt installieren", AKZENT, HELL, "Jetzt installieren")}});
    return z;
}
