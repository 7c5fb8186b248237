#include "gui/kopfleiste.hpp"

#include "gui/app.hpp"
#include "gui/emblem_rechnung.hpp"
#include "gui/farbe_imgui.hpp"
#include "gui/icons.hpp"
#include "gui/klickziele.hpp"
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

// What the toolkit would make of a button with this label in this font, frame padding included.
ImVec2 knopfgroesse(ImFont* font, const std::string& text) {
    ImGui::PushFont(font);
    ImVec2 t = ImGui::CalcTextSize(text.c_str(), nullptr, true);
    ImGui::PopFont();
    ImVec2 innen = ImGui::GetStyle().FramePadding;
    return ImVec2(t.x + 2 * innen.x, t.y + 2 * innen.y);
}

// A button drawn as its label only; the pointer turns into a hand over it when asked to.
bool rahmenloser_knopf(const char* text, float pt, Farbe farbe, bool hand) {
    ImGui::PushFont(schrift_waehlen(pt));
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(farbe));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    bool geklickt = ImGui::Button(text);
    klickziel_merken(text);
    if (hand && ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(4);
    ImGui::PopFont();
    return geklickt;
}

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

ImFont* update_schrift() {
    return schrift_waehlen(textgroesse(Textstil::Knopf), Schnitt::Fett);
}

// Interactive widgets are at least one row of the theme high.
ImVec2 update_groesse(const std::string& text) {
    ImVec2 g = knopfgroesse(update_schrift(), text);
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
    ImGui::PushFont(marke);
    float hoehe = ImGui::GetTextLineHeight();
    ImGui::PopFont();
    if (zurueck) hoehe = std::max(hoehe, knopfgroesse(schrift_waehlen(18), ICON_PFEIL_LINKS).y);
    if (app.logo) hoehe = std::max(hoehe, 22.0f);
    if (einstellungen_sichtbar(app))
        hoehe = std::max(hoehe, knopfgroesse(schrift_waehlen(19), ICON_ZAHNRAD).y);
    if (update_sichtbar(app)) hoehe = std::max(hoehe, update_groesse(update_text(app)).y);

    float oben = ImGui::GetCursorPosY();
    auto senkrecht_mittig = [&](float h) { ImGui::SetCursorPosY(oben + (hoehe - h) * 0.5f); };
    ImGui::Dummy(ImVec2(0, hoehe));
    ImGui::SameLine(0, 0);

    if (zurueck) {
        senkrecht_mittig(knopfgroesse(schrift_waehlen(18), ICON_PFEIL_LINKS).y);
        if (rahmenloser_knopf(ICON_PFEIL_LINKS, 18, GEDAEMPFT, true)) {
            app.seite_wechseln(Seite::Start, -1.0f);
        }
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
        platzieren(knopfgroesse(schrift_waehlen(19), ICON_ZAHNRAD));
        // Always enabled: opening the settings while another job runs is allowed.
        bool geklickt = rahmenloser_knopf(ICON_ZAHNRAD, 19, GEDAEMPFT, false);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Einstellungen");
        if (geklickt) {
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
        Farbe rand = mit_alpha(AKZENT_HELL, update_rand_alpha(ImGui::GetTime()));
        ImGui::PushFont(update_schrift());
        knopfstil_beginnen(AKZENT, HELL, rand, 1.5f, 20.0f);
        bool geklickt = ImGui::Button(text.c_str(), groesse);
        klickziel_merken(text);
        knopfstil_beenden();
        ImGui::PopFont();
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Neue Version verfügbar");
        if (geklickt && app.seite != Seite::Update) app.seite_wechseln(Seite::Update, 1.0f);
        // Keeps the pulse moving without input.
        if (app.kontext) app.kontext->neu_zeichnen_nach(std::chrono::milliseconds(60));
    }
}
