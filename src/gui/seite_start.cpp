/*
 * Draws the start page from one status read per frame. Without a status, only the box for setting
 * up the service appears. With one, the state decides the status text, whether the details card
 * and the error frame show, and what the main button says and does. The chosen server is looked up
 * once and passed to both the status field and the location row, so the two agree. Clicks go to
 * the App, which connects, disconnects or changes the page.
 */
#include "gui/seite_start.hpp"

#include "gui/app.hpp"
#include "gui/emblem.hpp"
#include "gui/farbe_imgui.hpp"
#include "gui/icons.hpp"
#include "gui/widgets.hpp"
#include "konto/tunnel_wahl.hpp"

#include <algorithm>
#include <cstdio>

namespace {

// The main button's look and action for one state; verbinden selects between app.verbinden() and
// app.trennen() on a click.
struct Hauptknopf {
    const char* text;
    bool hervorgehoben;
    bool verbinden;
};

// Verbinde and Gesperrt share the default case: "Abbrechen" ends in app.trennen(), just as
// "Trennen" does. Only Getrennt connects.
Hauptknopf hauptknopf(Zustand z) {
    switch (z) {
    case Zustand::Getrennt:
        return {"Verbinden", true, true};
    case Zustand::Verbunden:
        return {"Trennen", false, false};
    default:
        return {"Abbrechen", false, false};
    }
}

// Returns an empty entry for a server that is not in the map, so the row shows "…" rather than a
// number.
LatenzEintrag eintrag_von(const Latenzkarte& latenzen, const std::string& id) {
    auto it = latenzen.find(id);
    if (it == latenzen.end()) return std::nullopt;
    return it->second;
}

void standortzeile_zeichnen(const Server* server, const Latenzkarte& latenzen) {
    // One row, every item centred on the two-line group in the middle.
    float hoehe =
        zeilenhoehe(klein()) + ImGui::GetStyle().ItemSpacing.y + zeilenhoehe(text(), Schnitt::Fett);
    float oben = ImGui::GetCursorPosY();
    float globus = zeilenhoehe(20);
    ImGui::SetCursorPosY(oben + (hoehe - globus) * 0.5f);
    beschriftung(ICON_GLOBUS, 20, WARNROT);
    ImGui::SameLine();
    ImGui::SetCursorPosY(oben);
    // The group fixes the left edge for its lines: the second line starts beside the globe, not at
    // the card's edge. After EndGroup both lines count as one item, so the arrow can follow with
    // SameLine.
    ImGui::BeginGroup();
    beschriftung("Standort", klein(), GRAU);
    if (server) {
        beschriftung(server->land + "  " + server->name, text(), HELL, Schnitt::Fett);
        ImGui::SameLine();
        servertyp_abzeichen(server->typ);
        ImGui::SameLine();
        latenz_anzeigen(eintrag_von(latenzen, server->id));
    } else {
        beschriftung("Automatisch", text(), HELL, Schnitt::Fett);
    }
    ImGui::EndGroup();
    ImGui::SameLine(ImGui::GetContentRegionMax().x - textbreite(ICON_PFEIL_RECHTS, text()));
    ImGui::SetCursorPosY(oben + (hoehe - zeilenhoehe(text())) * 0.5f);
    beschriftung(ICON_PFEIL_RECHTS, text(), GRAU);
}

} // namespace

// Units are decimal and the limits belong to the smaller unit: 1,000,000 gives "1000 kB",
// 1,500,000 gives "1.5 MB" and 2,000,000,000 gives "2.00 GB". Small counts round, so 400 bytes
// show as "0 kB".
std::string datenmenge_formatieren(std::uint64_t n) {
    double d = static_cast<double>(n);
    char puffer[64];
    if (n <= 1'000'000)
        std::snprintf(puffer, sizeof puffer, "%.0f kB", d / 1e3);
    else if (n <= 1'000'000'000)
        std::snprintf(puffer, sizeof puffer, "%.1f MB", d / 1e6);
    else
        std::snprintf(puffer, sizeof puffer, "%.2f GB", d / 1e9);
    return puffer;
}

void startseite_zeichnen(App& app) {
    std::optional<Status> status = status_spiegel_lesen(app.status_spiegel);
    // Returns before the start check below, so that check stays pending until a status can be
    // read.
    if (!status) {
        abstand(20);
        karte([&] { dienstkasten_zeichnen(app); });
        return;
    }

    // Asked once per window, on the first frame that knows the service's state.
    if (!app.start_geprueft) {
        // Set whatever the outcome. A tunnel that is already up is left alone, and a later
        // disconnect by the user is not undone by the next frame.
        app.start_geprueft = true;
        if ((app.verbinden_beim_start || app.daten.beim_start_verbinden) &&
            status->zustand == Zustand::Getrennt)
            app.verbinden();
    }

    // May be null when no server is chosen; the location row then shows "Automatisch".
    const Server* server = gewaehlter_server(app.daten);
    emblem_zeichnen(app, static_cast<std::uint8_t>(status->zustand));
    statusfeld_zeichnen(status->zustand, server);
    abstand(12);

    if (status->zustand == Zustand::Verbunden) {
        karte([&] {
            verbindungsdaten_zeichnen(status->empfangen, status->gesendet, status->endpoint);
        });
        abstand(6);
    }

    if (klickbarer_rahmen(Rahmen{}, "##standortzeile", "Standort",
                          [&] { standortzeile_zeichnen(server, app.latenzen); })) {
        // A fresh measurement as soon as the location page shows.
        app.letzte_messung.reset();
        if (app.seite != Seite::Standortwahl) app.seite_wechseln(Seite::Standortwahl, 1.0f);
    }
    abstand(10);

    // An error is shown only while disconnected; in the other states the status text stands alone.
    if (status->zustand == Zustand::Getrennt && status->fehler) {
        Rahmen r{12, mit_alpha(BERNSTEIN, 24), BERNSTEIN, 1, 12};
        rahmen_beginnen(r);
        statusfehler_zeichnen(*status->fehler);
        rahmen_beenden(r);
        abstand(6);
    }
    abstand(10);

    // The label comes from the status read at the top of the frame, so a click does what the label
    // says. While a job is busy the button is disabled in every state, including "Abbrechen".
    Hauptknopf k = hauptknopf(status->zustand);
    if (knopf_zeichnen(k.text, k.hervorgehoben, !app.beschaeftigt)) {
        if (k.verbinden)
            app.verbinden();
        else
            app.trennen();
    }
}

void dienstkasten_zeichnen(App& app) {
    beschriftung(std::string(ICON_WARNUNG) + "  VeltoVPN-Dienst läuft nicht", text(), BERNSTEIN,
                 Schnitt::Fett);
    abstand(4);
    beschriftung_umbrochen(
        "Der Dienst baut den Tunnel mit Administratorrechten auf. Er wird einmalig eingerichtet.",
        text(), GEDAEMPFT);
    abstand(8);
    // All three button colours are the same, so hovering and pressing do not change the fill. The
    // count in PopStyleColor must match these pushes, or ImGui's style stack gets out of step.
    ImGui::PushStyleColor(ImGuiCol_Button, als_imvec4(AKZENT));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, als_imvec4(AKZENT));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, als_imvec4(AKZENT));
    ImGui::BeginDisabled(app.beschaeftigt.has_value());
    bool geklickt = zustandsknopf("Dienst einrichten");
    ImGui::EndDisabled();
    ImGui::PopStyleColor(3);
    // The busy text set here disables the button from the next frame on, which keeps a second
    // click from starting the setup twice.
    if (geklickt && !app.beschaeftigt) {
        app.beschaeftigt = "Richte Dienst ein …";
        app.fehlertext.reset();
        app.anbindung.dienst_einrichten_starten(app.sender);
    }
}

void statusfeld_zeichnen(Zustand zustand, const Server* server) {
    // The presets are the texts for Getrennt, which is why its case only breaks.
    const char* titel = "UNGESCHÜTZT";
    Farbe farbe = WARNROT;
    std::string unter = "Deine echte IP-Adresse ist sichtbar";
    switch (zustand) {
    case Zustand::Getrennt:
        break;
    case Zustand::Verbinde:
        titel = "VERBINDE …";
        farbe = BERNSTEIN;
        unter = "Tunnel wird aufgebaut – dein Verkehr ist bereits gesperrt";
        break;
    case Zustand::Verbunden:
        titel = "GESCHÜTZT";
        farbe = GESCHUETZT;
        if (server) unter = "Deine Verbindung läuft über " + server->name + ", " + server->land;
        break;
    case Zustand::Gesperrt:
        titel = "GESPERRT";
        farbe = BERNSTEIN;
        unter = "Tunnel unterbrochen. Internet gesperrt, bis er wieder steht.";
        break;
    }
    mittig_beschriften(titel, 24, farbe, Schnitt::Fett);
    mittig_beschriften(unter, text(), GEDAEMPFT);
}

void verbindungsdaten_zeichnen(std::uint64_t empfangen, std::uint64_t gesendet,
                               const std::optional<std::string>& endpoint) {
    // Only the host part of the endpoint is shown; a missing endpoint gives a dash.
    std::string ip = endpoint ? host_teil(*endpoint) : "-";
    std::string menge = std::string(ICON_PFEIL_RUNTER) + " " + datenmenge_formatieren(empfangen) +
                        "   " + ICON_PFEIL_HOCH + " " + datenmenge_formatieren(gesendet);
    // Fixed text that suits the caller, which draws this card only in the state Verbunden.
    std::string schutz = std::string(ICON_HAKEN) + " Sperre aktiv, DNS im Tunnel";

    // Two columns: the labels' width, then 16 px, then the values.
    float links = 0;
    // The widest label sets the column for all rows: at 90 px, the values start 106 px right of x.
    for (const char* t : {"Sichtbare IP", "Datenmenge", "Schutz"})
        links = std::max(links, textbreite(t, text()));
    float x = ImGui::GetCursorPosX();
    auto zeile = [&](const char* name, const std::string& wert, Farbe farbe, Schnitt schnitt) {
        beschriftung(name, text(), GRAU);
        ImGui::SameLine(x + links + 16);
        beschriftung(wert, text(), farbe, schnitt);
        // Takes back the theme's item spacing and adds 6 px instead, so the row gap does not
        // depend on the theme: with a spacing of 8 the cursor moves up by 2.
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + 6);
    };
    ImGui::BeginGroup();
    zeile("Sichtbare IP", ip, HELL, Schnitt::Mono);
    zeile("Datenmenge", menge, HELL, Schnitt::Normal);
    zeile("Schutz", schutz, GESCHUETZT, Schnitt::Normal);
    ImGui::EndGroup();
}

void statusfehler_zeichnen(const std::string& fehler) {
    beschriftung_umbrochen(fehler, text(), HELL);
}
