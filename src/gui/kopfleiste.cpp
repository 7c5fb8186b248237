#include "gui/kopfleiste.hpp"

#include "gui/app.hpp"
#include "gui/emblem_rechnung.hpp"
#include "gui/farbe_imgui.hpp"
#include "gui/icons.hpp"
#include "gui/schriften.hpp"
#include "gui/stil.hpp"
#include "gui/widgets.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool angemeldet(const App& app) {
    return app.daten.refresh_token.has_value();
}

// The back arrow and the gear: their labels only.
const Knopfart ZURUECK{.punkte = 18, .schrift = GEDAEMPFT, .hand = true};
const Knopfart ZAHNRAD{.punkte = 19, .schrift = GEDAEMPFT, .tooltip = "Einstellungen"};

bool einstellungen_sichtbar(const App& app) {
    return angemeldet(app) && app.seite == Seite::Start;
}
bool update_sichtbar(const App& app) {
    return app.update && app.seite != Seite::Update;
}

// A label placed exactly at the cursor: the toolkit would move text after a button down to the
// button's label line, which breaks the row's centring.
void zeilentext(const char* text, Farbe farbe) {
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), ImGui::GetFontSize(), pos,
                                        als_imu32(farbe), text);
    ImGui::Dummy(ImGui::CalcTextSize(text));
}

// The update button; its stroke pulses with the input time (update_rand_alpha).
const Knopfart UPDATE{.punkte = textgroesse(Textstil::Knopf),
                      .schrift = HELL,
                      .schnitt = Schnitt::Fett,
                      .fuellung = AKZENT,
                      .rand_breite = 1.5f,
                      .rundung = 20,
                      .tooltip = "Neue Version verfügbar"};

// Interactive widgets are at least one row of the theme high.
ImVec2 update_groesse(const std::string& text) {
    ImVec2 g = knopfgroesse(text, UPDATE);
    return ImVec2(g.x, std::max(g.y, thema::INTERAKTIV_HOEHE));
}

std::string update_text(const App& app) {
    return std::string(ICON_PFEIL_HOCH) + " Update " + app.update->manifest.version;
}

} // namespace

std::uint8_t update_rand_alpha(double t) {
    float a = (std::sin(2.2f * static_cast<float>(t)) * 0.5f + 0.5f) * 120.0f + 90.0f;
    return alpha_aus(a);
}

void kopfleiste_zeichnen(App& app) {
    const ImGuiStyle& stil = ImGui::GetStyle();
    ImFont* marke = schrift_waehlen(18, Schnitt::Fett);
    bool zurueck = app.seite != Seite::Start;

    // One row, every item centred on the tallest.
    float hoehe = zeilenhoehe(18, Schnitt::Fett);
    if (zurueck) hoehe = std::max(hoehe, knopfgroesse(ICON_PFEIL_LINKS, ZURUECK).y);
    if (app.logo) hoehe = std::max(hoehe, 22.0f);
    if (einstellungen_sichtbar(app)) hoehe = std::max(hoehe, knopfgroesse(ICON_ZAHNRAD, ZAHNRAD).y);
    if (update_sichtbar(app)) hoehe = std::max(hoehe, update_groesse(update_text(app)).y);

    float oben = ImGui::GetCursorPosY();
    auto senkrecht_mittig = [&](float h) { ImGui::SetCursorPosY(oben + (hoehe - h) * 0.5f); };
    ImGui::Dummy(ImVec2(0, hoehe));
    ImGui::SameLine(0, 0);

    if (zurueck) {
        senkrecht_mittig(knopfgroesse(ICON_PFEIL_LINKS, ZURUECK).y);
        if (knopf(ICON_PFEIL_LINKS, ZURUECK)) app.seite_wechseln(Seite::Start, -1.0f);
        ImGui::SameLine();
    }
    if (app.logo) {
        senkrecht_mittig(22);
        ImGui::Image(*app.logo, ImVec2(22, 22));
        ImGui::SameLine();
    }
    ImGui::PushFont(marke);
    senkrecht_mittig(ImGui::GetTextLineHeight());
    zeilentext("VELTO", HELL);
    // The two halves of the word mark touch despite the item spacing.
    ImGui::SameLine(0, stil.ItemSpacing.x - 8);
    senkrecht_mittig(ImGui::GetTextLineHeight());
    zeilentext("VPN", AKZENT);
    ImGui::PopFont();

    kopfleiste_knoepfe(app, oben, hoehe);
}

void kopfleiste_knoepfe(App& app, float zeile_oben, float zeile_hoehe) {
    const ImGuiStyle& stil = ImGui::GetStyle();
    float rechts = ImGui::GetWindowContentRegionMax().x;
    auto platzieren = [&](ImVec2 groesse) {
        rechts -= groesse.x;
        ImGui::SameLine(rechts);
        ImGui::SetCursorPosY(zeile_oben + (zeile_hoehe - groesse.y) * 0.5f);
    };

    if (einstellungen_sichtbar(app)) {
        platzieren(knopfgroesse(ICON_ZAHNRAD, ZAHNRAD));
        // Always enabled: opening the settings while another job runs is allowed.
        if (knopf(ICON_ZAHNRAD, ZAHNRAD)) {
            if (app.seite != Seite::Einstellungen) app.seite_wechseln(Seite::Einstellungen, 1.0f);
            if (angemeldet(app)) {
                app.beschaeftigt = "Lade Geräte …";
                app.fehlertext.reset();
                app.anbindung.geraete_abrufen_starten(*app.daten.refresh_token, app.sender);
            }
        }
        rechts -= stil.ItemSpacing.x;
    }

    if (update_sichtbar(app)) {
        std::string text = update_text(app);
        ImVec2 groesse = update_groesse(text);
        platzieren(groesse);
        Knopfart art = UPDATE;
        art.rand = mit_alpha(AKZENT_HELL, update_rand_alpha(ImGui::GetTime()));
        bool geklickt = knopf(text, art, groesse);
        if (geklickt && app.seite != Seite::Update) app.seite_wechseln(Seite::Update, 1.0f);
        // Keeps the pulse moving without input.
        if (app.kontext) app.kontext->neu_zeichnen_nach(std::chrono::milliseconds(60));
    }
}
