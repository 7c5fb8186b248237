// build/fensterpruefung: looks at the window "VeltoVPN" on $DISPLAY (veltovpn.exe under Wine, or
// the Linux build) for the window's tests and benchmarks.
//
//   fensterpruefung [--update ANTWORT] warten ZUSTAND SEKUNDEN ABLAGE.png
//       waits until the window shows the state (zustaende.cpp), polling its pixels; prints the
//       milliseconds it took. Saves the last screenshot to ABLAGE.png either way; on failure
//       says what was expected, what was seen instead and which known state the screen shows.
//   fensterpruefung [--update ANTWORT] punkt LAGE TEXT
//       the screen position of the middle of the item labelled TEXT in that state, for xdotool.
//   fensterpruefung [--update ANTWORT] zustand
//       the states the window shows now.
//   fensterpruefung --update ANTWORT angebot
//       the offered version and the name of its Windows file.
//   fensterpruefung aufnehmen DATEI.png
//   fensterpruefung vergleichen LINUX.png WINE.png
//       the welcome screen of both builds: key pixels and the whole picture.
//   fensterpruefung icon ICON.png
//       the icon the window hands to the desktop (WM_HINTS) against the program's icon file.
//
// ANTWORT is the local world's reply to GET /vpn/v1/version: the offer the top bar then shows.
#include "gui/icons.hpp"
#include "lageplan.hpp"
#include "plattform/plattform.hpp"
#include "x_bild.hpp"
#include "zustaende.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;
constexpr const char* TITEL = "VeltoVPN";

int fehlschlag(const std::string& text) {
    std::fprintf(stderr, "FEHLER: %s\n", text.c_str());
    return 1;
}

// The window "VeltoVPN" on the display, and a picture of it.
struct Aufnahme {
    std::unique_ptr<XAnzeige> anzeige;
    Window fenster = 0;
    RgbaBild bild;
};
Ergebnis<Aufnahme> fenster_aufnehmen() {
    auto x = XAnzeige::oeffnen();
    if (!x) return fehler(x.fehler());
    Window w = (*x)->finden(TITEL);
    if (!w) return fehler("kein Fenster „VeltoVPN“");
    auto bild = (*x)->aufnehmen(w);
    if (!bild) return fehler(bild.fehler());
    return Aufnahme{std::move(*x), w, std::move(*bild)};
}

bool ablegen(const RgbaBild& bild, const std::string& pfad) {
    auto png = png_kodieren(bild);
    std::ofstream f(pfad, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(f);
}

Ergebnis<RgbaBild> png_laden(const std::string& pfad) {
    auto bytes = plattform::datei_lesen(pfad);
    if (!bytes) return fehler(pfad + ": " + bytes.fehler());
    auto bild =
        png_dekodieren(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
    if (!bild) return fehler(pfad + ": kein PNG");
    return std::move(*bild);
}

std::optional<Lage> lage_aus(const std::string& name) {
    static const std::map<std::string, Lage> namen{{"willkommen", Lage::Willkommen},
                                                   {"dienstkasten", Lage::Dienstkasten},
                                                   {"getrennt", Lage::StartGetrennt},
                                                   {"verbunden", Lage::StartVerbunden},
                                                   {"update", Lage::Update}};
    auto it = namen.find(name);
    if (it == namen.end()) return std::nullopt;
    return it->second;
}

// "Update" alone stands for the top bar's button, whose label carries the version.
std::string ziel_text(const std::string& text, const std::optional<UpdateAngebot>& angebot) {
    if (text == "Update" && angebot)
        return std::string(ICON_PFEIL_HOCH) + " Update " + angebot->manifest.version;
    return text;
}

std::string gezeigte(const std::vector<Bildschirmzustand>& alle, const RgbaBild& bild) {
    std::string aus;
    for (const auto& z : alle)
        if (z.gezeigt(bild)) aus += (aus.empty() ? "" : ", ") + z.name;
    return aus;
}

int warten(const std::optional<UpdateAngebot>& angebot, const std::string& name, double sekunden,
           const std::string& ablage) {
    auto alle = bildschirmzustaende(angebot);
    const Bildschirmzustand* soll = nullptr;
    for (const auto& z : alle)
        if (z.name == name) soll = &z;
    if (!soll) return fehlschlag("unbekannter Zustand " + name);
    auto x = XAnzeige::oeffnen();
    if (!x) return fehlschlag(x.fehler());

    auto beginn = Uhr::now();
    auto ende =
        beginn + std::chrono::duration_cast<Uhr::duration>(std::chrono::duration<double>(sekunden));
    std::optional<RgbaBild> zuletzt;
    std::string lage = "kein Fenster „VeltoVPN“";
    // A window that was there and has been gone for a while will not come back.
    std::optional<Uhr::time_point> weg_seit;
    while (true) {
        if (Window w = (*x)->finden(TITEL)) {
            weg_seit.reset();
            auto bild = (*x)->aufnehmen(w);
            if (bild) {
                if (soll->gezeigt(*bild)) {
                    ablegen(*bild, ablage);
                    std::printf("%lld\n", static_cast<long long>(
                                              std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  Uhr::now() - beginn)
                                                  .count()));
                    return 0;
                }
                zuletzt = std::move(*bild);
                lage = "";
            }
        } else if (zuletzt) {
            lage = "das Fenster „VeltoVPN“ ist verschwunden";
            if (!weg_seit) weg_seit = Uhr::now();
            if (Uhr::now() - *weg_seit > std::chrono::seconds(3)) break;
        }
        if (Uhr::now() >= ende) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }

    std::string text = "nach " + std::to_string(int(sekunden)) +
                       " s nicht erreicht: " + soll->beschreibung + " (" + soll->name + ")";
    if (!lage.empty()) text += "\n  " + lage;
    if (zuletzt) {
        for (const Bedingung& b : soll->bedingungen) {
            auto ab = b.abweichung(*zuletzt);
            text += "\n  " + b.was + ": " + (ab ? "gesehen " + *ab : "ja");
        }
        std::string sonst = gezeigte(alle, *zuletzt);
        text += "\n  der Bildschirm zeigt: " + (sonst.empty() ? "keinen bekannten Zustand" : sonst);
        ablegen(*zuletzt, ablage);
        text += "\n  Bildschirm: " + ablage;
    }
    return fehlschlag(text);
}

int punkt(const std::optional<UpdateAngebot>& angebot, const std::string& lage_name,
          const std::string& text) {
    auto lage = lage_aus(lage_name);
    if (!lage) return fehlschlag("unbekannte Lage " + lage_name);
    Klickziele ziele = lageplan(*lage, angebot);
    const Klickziel* z = ziele.finden(ziel_text(text, angebot));
    if (!z) return fehlschlag("„" + text + "“ gibt es in der Lage " + lage_name + " nicht");
    auto a = fenster_aufnehmen();
    if (!a) return fehlschlag(a.fehler());
    auto ecke = a->anzeige->ecke(a->fenster);
    if (!ecke) return fehlschlag("Fenster „VeltoVPN“ nicht lesbar");
    float s = skala(a->bild);
    std::printf("%ld %ld\n", ecke->first + std::lround((z->min.x + z->max.x) / 2 * s),
                ecke->second + std::lround((z->min.y + z->max.y) / 2 * s));
    return 0;
}

int zustand(const std::optional<UpdateAngebot>& angebot) {
    auto a = fenster_aufnehmen();
    if (!a) return fehlschlag(a.fehler());
    std::printf("%s\n", gezeigte(bildschirmzustaende(angebot), a->bild).c_str());
    return 0;
}

int aufnehmen(const std::string& datei) {
    auto a = fenster_aufnehmen();
    if (!a) return fehlschlag(a.fehler());
    return ablegen(a->bild, datei) ? 0 : fehlschlag(datei + " nicht geschrieben");
}

// Exactly equal where the Linux tests look, and nearly everywhere else: both builds draw with
// the same code, fonts and renderer (Mesa), so they differ at most by rounding.
int vergleichen(const std::string& linux_png, const std::string& wine_png) {
    auto a = png_laden(linux_png), b = png_laden(wine_png);
    if (!a) return fehlschlag(a.fehler());
    if (!b) return fehlschlag(b.fehler());
    if (a->breite != b->breite || a->hoehe != b->hoehe)
        return fehlschlag("Größe " + std::to_string(b->breite) + "×" + std::to_string(b->hoehe) +
                          " statt " + std::to_string(a->breite) + "×" + std::to_string(a->hoehe));
    Klickziele ziele = lageplan(Lage::Willkommen, std::nullopt);
    const Klickziel* k = ziele.finden("Mit VeltoID anmelden");
    if (!k) return fehlschlag("„Mit VeltoID anmelden“ fehlt im Lageplan");
    float mitte = (k->min.y + k->max.y) / 2;
    struct Punkt {
        const char* was;
        float x, y;
    };
    const Punkt punkte[] = {{"obere Leiste", 395, 3},
                            {"Hauptfläche", 200, 700},
                            {"Anmeldeknopf links", k->min.x + 20, mitte},
                            {"Anmeldeknopf Mitte", (k->min.x + k->max.x) / 2, mitte},
                            {"Zero-Log-Karte", 200, k->max.y + 8 + 14 + 8 + 4},
                            {"Schild des Logos", 160, k->min.y - 176}};
    float s = skala(*a);
    std::string abweichungen;
    for (const Punkt& p : punkte) {
        int x = int(p.x * s), y = int(p.y * s);
        std::uint32_t soll = rgb(*a, x, y), ist = rgb(*b, x, y);
        if (!nah(soll, ist, 2)) {
            char t[128];
            std::snprintf(t, sizeof t, "\n  %s (%d, %d): #%06X statt #%06X", p.was, x, y, ist,
                          soll);
            abweichungen += t;
        }
    }
    long anders = 0, alle = long(a->breite) * a->hoehe;
    for (int y = 0; y < a->hoehe; ++y)
        for (int x = 0; x < a->breite; ++x)
            if (!nah(rgb(*a, x, y), rgb(*b, x, y), 8)) ++anders;
    std::printf("%zu Schlüsselpunkte, %ld von %ld Pixeln weichen ab\n", std::size(punkte), anders,
                alle);
    if (!abweichungen.empty()) return fehlschlag("Schlüsselpunkte weichen ab:" + abweichungen);
    if (anders * 200 > alle) return fehlschlag("mehr als 0,5 % der Pixel weichen ab");
    return 0;
}

// Where the program's icon is opaque the desktop's icon shows exactly its colour; where it is
// clear, the background of the desktop's icon (its top-left pixel, clear in our icon) shows.
// The soft edge between them is left out. Wine hands over an all-set mask for an icon with an
// alpha channel, so the shape is read from the colours.
int icon(const std::string& icon_png) {
    auto soll = png_laden(icon_png);
    if (!soll) return fehlschlag(soll.fehler());
    auto x = XAnzeige::oeffnen();
    if (!x) return fehlschlag(x.fehler());
    Window w = (*x)->finden(TITEL);
    if (!w) return fehlschlag("kein Fenster „VeltoVPN“");
    auto ist = (*x)->icon(w);
    if (!ist) return fehlschlag(ist.fehler());
    std::uint32_t grund = rgb(*ist, 0, 0);
    long deckend = 0, klar = 0, falsch = 0;
    for (int y = 0; y < ist->hoehe; ++y) {
        for (int xx = 0; xx < ist->breite; ++xx) {
            // The desktop may get a smaller copy: compare with the nearest source pixel.
            int sx = xx * soll->breite / ist->breite, sy = y * soll->hoehe / ist->hoehe;
            std::uint8_t a = soll->pixel[(std::size_t(sy) * soll->breite + sx) * 4 + 3];
            std::uint32_t farbe = rgb(*ist, xx, y);
            if (a == 255) {
                ++deckend;
                if (!nah(farbe, rgb(*soll, sx, sy)) || nah(farbe, grund)) ++falsch;
            } else if (a == 0) {
                ++klar;
                if (!nah(farbe, grund)) ++falsch;
            }
        }
    }
    std::printf("Icon %d×%d: %ld deckende, %ld klare Pixel, %ld falsch\n", ist->breite, ist->hoehe,
                deckend, klar, falsch);
    if (deckend == 0 || klar == 0) return fehlschlag("Icon ohne deckende oder klare Pixel");
    if (falsch * 200 > deckend + klar) return fehlschlag("Icon ist nicht das des Programms");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    std::optional<UpdateAngebot> angebot;
    if (a.size() >= 2 && a[0] == "--update") {
        auto antwort = plattform::datei_lesen(a[1]);
        if (!antwort) return fehlschlag(a[1] + ": " + antwort.fehler());
        angebot = angebot_lesen(*antwort);
        if (!angebot) return fehlschlag(a[1] + ": kein gültiges Update-Angebot");
        a.erase(a.begin(), a.begin() + 2);
    }
    // An X server held by a client that crashed under a debugger (a server grab) answers
    // nobody: the process ends by the alarm rather than waiting for good.
    unsigned grenze = 30;
    if (a.size() == 4 && a[0] == "warten") grenze += unsigned(std::stod(a[2]));
    alarm(grenze);
    if (a.size() == 4 && a[0] == "warten") return warten(angebot, a[1], std::stod(a[2]), a[3]);
    if (a.size() == 3 && a[0] == "punkt") return punkt(angebot, a[1], a[2]);
    if (a.size() == 1 && a[0] == "zustand") return zustand(angebot);
    if (a.size() == 1 && a[0] == "angebot" && angebot) {
        std::printf("%s %s\n", angebot->manifest.version.c_str(),
                    angebot->manifest.windows.datei.c_str());
        return 0;
    }
    if (a.size() == 2 && a[0] == "aufnehmen") return aufnehmen(a[1]);
    if (a.size() == 3 && a[0] == "vergleichen") return vergleichen(a[1], a[2]);
    if (a.size() == 2 && a[0] == "icon") return icon(a[1]);
    std::fprintf(stderr, "Aufruf: siehe tests/windows/fensterpruefung/fensterpruefung.cpp\n");
    return 2;
}
