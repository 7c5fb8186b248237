/*
 * Draws the settings page as a column of cards, anew in each frame, and turns clicks into changes
 * of the App or into jobs. The option boxes write to app.daten at once, while the device list only
 * reports the clicked row through wahl; einstellungen_zeichnen starts the removal once that card
 * is finished. Removal and sign-out share one pattern: set app.beschaeftigt, clear the old error,
 * then start the job with app.sender.
 */
#include "gui/seite_einstellungen.hpp"

#include "einstellungen/einstellungen.hpp"
#include "gui/app.hpp"
#include "gui/icons.hpp"
#include "gui/widgets.hpp"

namespace {

void kontobereich_zeichnen(const std::optional<std::string>& name,
                           const std::optional<Geraet>& geraet) {
    beschriftung("Konto", klein(), GRAU);
    // An account without a stored name shows the fixed label instead, and the device line is left
    // out until a device is known.
    beschriftung(name ? *name : "VeltoID", text(), HELL);
    if (geraet)
        beschriftung(std::string(ICON_GERAET) + "  Dieses Gerät: " + geraet->name, text(),
                     GEDAEMPFT);
}

// The check box works on a copy; a change goes into daten and to konto.json in the same frame.
void option(App& app, const char* text_, bool Daten::*feld) {
    // feld is a pointer to member, so this one function serves every bool option of Daten.
    bool wert = app.daten.*feld;
    if (haekchen(text_, &wert)) {
        app.daten.*feld = wert;
        app.anbindung.daten_speichern(app.daten);
    }
}

void optionen_zeichnen(App& app) {
    option(app, "Lokales Netz erlauben", &Daten::lan_erlauben);
    beschriftung_umbrochen("Drucker, NAS und andere Geräte im Heimnetz bleiben erreichbar. Gilt "
                           "ab der nächsten Verbindung.",
                           klein(), GRAU);
    abstand(4);
    option(app, "Beim Start automatisch verbinden", &Daten::beim_start_verbinden);
}

const Knopfart ENTFERNEN{.punkte = text(), .schrift = WARNROT, .tooltip = "Gerät entfernen"};

// The remove button is recorded under the device's id, so each row can be told apart.
void geraetezeile_zeichnen(bool dieses, const GeraetInfo& g, std::optional<std::string>& wahl) {
    // The row's top is kept because each item is centred by its own height: SameLine returns the
    // cursor to the line, and SetCursorPosY then moves it for the next item.
    float oben = ImGui::GetCursorPosY();
    float zeile = ImGui::GetFrameHeight();
    float mitte = oben + (zeile - ImGui::GetTextLineHeight()) * 0.5f;
    ImGui::SetCursorPosY(mitte);
    beschriftung(ICON_GERAET, text(), dieses ? GESCHUETZT : GRAU);
    ImGui::SameLine();
    ImGui::SetCursorPosY(mitte);
    beschriftung(g.name, text(), HELL);
    if (dieses) {
        ImGui::SameLine();
        ImGui::SetCursorPosY(oben + (zeile - zeilenhoehe(klein())) * 0.5f);
        beschriftung("dieses Gerät", klein(), GESCHUETZT);
    }

    float breite = knopfgroesse(ICON_ENTFERNEN, ENTFERNEN).x;
    // The width is measured with the same Knopfart that draws the button, so its right edge meets
    // the content edge.
    ImGui::SameLine(ImGui::GetContentRegionMax().x - breite);
    ImGui::SetCursorPosY(oben);
    if (knopf(ICON_ENTFERNEN, ENTFERNEN, ImVec2(breite, zeile), true,
              std::string(ICON_ENTFERNEN) + " " + g.id))
        wahl = g.id;
}

// An absent list means still loading, an empty one means no devices; the heading shows 0 for both,
// and only the line below it tells them apart.
void geraeteliste_zeichnen(const std::optional<Geraet>& geraet,
                           const std::optional<std::vector<GeraetInfo>>& liste,
                           std::optional<std::string>& wahl) {
    std::size_t anzahl = liste ? liste->size() : 0;
    beschriftung("Geräte (" + std::to_string(anzahl) + ")", klein(), GRAU);
    if (!liste) {
        beschriftung("Wird geladen …", text(), GEDAEMPFT);
        return;
    }
    if (liste->empty()) {
        beschriftung("Noch kein Gerät verbunden.", text(), GEDAEMPFT);
        return;
    }
    // The own device is recognised by its id, not its name; without a stored device no row is
    // marked.
    for (const GeraetInfo& g : *liste)
        geraetezeile_zeichnen(geraet && geraet->id == g.id, g, wahl);
}

void datenschutz_zeichnen() {
    beschriftung(std::string(ICON_SCHILD) + "  Datenschutz", text(), GESCHUETZT);
    beschriftung_umbrochen(
        "Zero-Log: Weder der VPN-Server noch die Verwaltung speichern Verbindungszeiten, "
        "IP-Adressen, Ziele oder Datenmengen. Die Verwaltung kennt nur ein Pseudonym deiner "
        "VeltoID und die öffentlichen Schlüssel deiner Geräte.",
        text(), GEDAEMPFT);
}

void fusszeile_zeichnen() {
    mittig_beschriften(std::string("VeltoVPN ") + VERSION + " · VeltoSoftware", klein(), GRAU);
}

const Knopfart ABMELDEN{
    .punkte = text(), .schrift = WARNROT, .fuellung = KARTE, .rand = AKZENT, .rand_breite = 1};

} // namespace

void einstellungen_zeichnen(App& app) {
    beschriftung("Einstellungen", 20, HELL);
    abstand(6);
    karte([&] { kontobereich_zeichnen(app.daten.name, app.daten.geraet); });
    abstand(4);
    karte([&] { optionen_zeichnen(app); });
    abstand(4);
    // Starts empty in each frame, so a removal is started only in the frame of the click.
    std::optional<std::string> wahl;
    karte([&] { geraeteliste_zeichnen(app.daten.geraet, app.geraeteliste, wahl); });

    // Removing is allowed while another job is busy; without a refresh token it cannot start.
    if (wahl && app.daten.refresh_token) {
        // Worked out here and handed over as a flag, so the job is told whether the device being
        // removed is this one.
        bool dieses = app.daten.geraet && app.daten.geraet->id == *wahl;
        app.beschaeftigt = "Entferne Gerät …";
        app.fehlertext.reset();
        app.anbindung.geraet_loeschen_starten(app.daten, *app.daten.refresh_token, *wahl, dieses,
                                              app.sender);
    }

    abstand(4);
    karte(datenschutz_zeichnen);
    abstand(10);
    // Unlike removing a device, signing out waits: the button is disabled as long as
    // app.beschaeftigt is set.
    if (knopf(std::string(ICON_ABMELDEN) + "  Abmelden", ABMELDEN,
              ImVec2(ImGui::GetContentRegionAvail().x, 40), !app.beschaeftigt)) {
        app.beschaeftigt = "Melde ab …";
        app.fehlertext.reset();
        // Token and device are passed as optionals, so signing out can be started even when either
        // is absent.
        app.anbindung.abmelden_starten(app.daten.refresh_token, app.daten.geraet, app.sender);
    }
    abstand(6);
    fusszeile_zeichnen();
}
