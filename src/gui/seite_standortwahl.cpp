/*
 * Lists the stored servers under their lands and applies the user's choice. Drawing and acting are
 * kept apart: standortliste_zeichnen only notes the clicked id in wahl, and standortwahl_zeichnen
 * acts on it after the child window is closed. It then stores the id, returns to the start page
 * and reconnects if a tunnel was up or being set up and the server is a different one.
 */
#include "gui/seite_standortwahl.hpp"

#include "gui/app.hpp"
#include "gui/icons.hpp"
#include "gui/widgets.hpp"
#include "konto/tunnel_wahl.hpp"

namespace {

void serverzeile_zeichnen(const Server& server, const Latenzkarte& latenzen, bool gewaehlt) {
    beschriftung(server.land, textgroesse(Textstil::Mono), WARNROT, Schnitt::Mono);
    ImGui::SameLine();
    beschriftung(server.name, text(), HELL);
    ImGui::SameLine();
    servertyp_abzeichen(server.typ);
    ImGui::SameLine();
    // A server missing from the map gets an empty entry, which latenz_bild shows as "…".
    auto it = latenzen.find(server.id);
    latenz_anzeigen(it == latenzen.end() ? LatenzEintrag{} : LatenzEintrag{it->second});
    if (gewaehlt) {
        ImGui::SameLine(ImGui::GetContentRegionMax().x - textbreite(ICON_HAKEN, text()));
        beschriftung(ICON_HAKEN, text(), GESCHUETZT);
    }
}

void standortliste_zeichnen(const std::vector<std::string>& laender, const App& app,
                            std::optional<std::string>& wahl) {
    const Server* gewaehlt = gewaehlter_server(app.daten);
    int nummer = 0;
    for (const std::string& land : laender) {
        beschriftung(land, klein(), GRAU);
        for (const Server& s : app.daten.server) {
            if (s.land != land) continue;
            bool ist_gewaehlt = gewaehlt && gewaehlt->id == s.id;
            Rahmen r{12, ist_gewaehlt ? FLAECHE : KARTE, ist_gewaehlt ? AKZENT : LINIE, 1, 12};
            // A land listed twice shows its servers twice: the id keeps the rows apart.
            ImGui::PushID(nummer++);
            if (klickbarer_rahmen(r, "##server", s.name,
                                  [&] { serverzeile_zeichnen(s, app.latenzen, ist_gewaehlt); }))
                wahl = s.id;
            ImGui::PopID();
        }
    }
    abstand(8);
    beschriftung("Weitere Standorte folgen.", klein(), GRAU);
}

} // namespace

// Compares with the last land only, so the server order matters: DE, DE, SE, DE gives DE, SE, DE,
// and the page then lists all DE servers under both DE headings.
std::vector<std::string> laender(const std::vector<Server>& server) {
    std::vector<std::string> aus;
    for (const Server& s : server)
        if (aus.empty() || aus.back() != s.land) aus.push_back(s.land);
    return aus;
}

void standortwahl_zeichnen(App& app) {
    beschriftung("Standort wählen", 20, HELL, Schnitt::Fett);
    abstand(6);
    if (app.daten.server.empty()) {
        beschriftung("Die Standorte werden beim ersten Verbinden geladen.", text(), GEDAEMPFT);
        return;
    }
    std::optional<Status> status = status_spiegel_lesen(app.status_spiegel);
    // In the states Getrennt and Gesperrt, or without a status, a choice is only stored.
    bool neu_verbinden =
        status && (status->zustand == Zustand::Verbinde || status->zustand == Zustand::Verbunden);

    std::optional<std::string> wahl;
    // Size 0, 0 takes the space that is left, so the list scrolls while the heading stays.
    // EndChild is due whatever BeginChild returns.
    ImGui::BeginChild("##standorte", ImVec2(0, 0), false, ImGuiWindowFlags_NoBackground);
    standortliste_zeichnen(laender(app.daten.server), app, wahl);
    ImGui::EndChild();
    if (!wahl) return;

    // Looked up before server_id is overwritten: choosing the current server again must not
    // restart a running tunnel.
    const Server* vorher = gewaehlter_server(app.daten);
    if (vorher && vorher->id == *wahl) neu_verbinden = false;
    app.daten.server_id = *wahl;
    app.anbindung.daten_speichern(app.daten);
    if (app.seite != Seite::Start) app.seite_wechseln(Seite::Start, -1.0f);
    if (neu_verbinden) app.verbinden();
}
