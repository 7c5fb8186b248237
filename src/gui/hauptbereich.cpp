/*
 * Builds the central panel from top to bottom: the busy line, the framed error line, then either
 * the page or the welcome screen. The page sits in a child window that is shifted sideways during
 * a page change, while its clip rectangle stays put. Both the busy spinner and a running slide ask
 * for further frames, because the window otherwise draws only when something calls for it.
 */
#include "gui/hauptbereich.hpp"

#include "gui/app.hpp"
#include "gui/farbe_imgui.hpp"
#include "gui/icons.hpp"
#include "gui/klickziele.hpp"
#include "gui/seite_einstellungen.hpp"
#include "gui/seite_standortwahl.hpp"
#include "gui/seite_start.hpp"
#include "gui/seite_update.hpp"
#include "gui/seitenwechsel.hpp"
#include "gui/widgets.hpp"
#include "gui/willkommen.hpp"

#include <algorithm>
#include <cmath>

namespace {

bool angemeldet(const App& app) {
    return app.daten.refresh_token.has_value();
}

void seitenbereich_zeichnen(App& app) {
    // The page takes the area below the busy and error lines, so it never covers them.
    ImVec2 ruhe_min = ImGui::GetCursorScreenPos();
    ImVec2 fenster = ImGui::GetWindowPos();
    ImVec2 max = ImGui::GetWindowContentRegionMax();
    ImVec2 ruhe_max(fenster.x + max.x, fenster.y + max.y);
    ruhe_min.x = fenster.x + ImGui::GetWindowContentRegionMin().x;

    std::optional<Zeitpunkt> seit;
    float richtung = 1.0f;
    if (app.seitenwechsel) {
        seit = app.seitenwechsel->seit;
        richtung = app.seitenwechsel->richtung;
    }
    SeitenLage lage = seitenlage(seit, richtung, app.jetzt);
    if (lage.laeuft && app.kontext) app.kontext->neu_zeichnen();

    ImGui::SetCursorScreenPos(ImVec2(ruhe_min.x + lage.versatz, ruhe_min.y));
    // BeginChild would read a height of 0 as all the remaining space and a negative one as a
    // distance from the edge, so at least 1 is passed.
    ImVec2 groesse(ruhe_max.x - ruhe_min.x, std::max(ruhe_max.y - ruhe_min.y, 1.0f));
    ImGui::BeginChild("##seite", groesse, false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar |
                          ImGuiWindowFlags_NoScrollWithMouse);
    seite_zeichnen(app, ruhe_min, ruhe_max, lage.deckkraft);
    ImGui::EndChild();
}

// A vertical scroll area over the rest of the page.
void rollbereich(const char* id, auto&& inhalt) {
    ImGui::BeginChild(id, ImVec2(0, 0), false, ImGuiWindowFlags_NoBackground);
    inhalt();
    ImGui::EndChild();
}

} // namespace

void arbeitszeile_zeichnen(const std::string& text) {
    spinner_zeichnen();
    ImGui::SameLine();
    ImGui::TextColored(als_imvec4(GEDAEMPFT), "%s", text.c_str());
    text_merken(text);
}

void fehlerzeile_zeichnen(const std::string& text, std::optional<std::string>& fehlertext) {
    ImGui::TextColored(als_imvec4(WARNROT), "%s", ICON_WARNUNG);
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(HELL));
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopStyleColor();
    // This frame still shows the copy; the next one has no error line.
    if (kleiner_knopf("Schließen")) fehlertext.reset();
}

void hauptbereich_zeichnen(App& app) {
    if (app.beschaeftigt) {
        arbeitszeile_zeichnen(*app.beschaeftigt);
        // The spinner turns only while frames come.
        if (app.kontext) app.kontext->neu_zeichnen_nach(std::chrono::milliseconds(16));
    }
    if (app.fehlertext) {
        // The close button empties app.fehlertext during the call, so the line is drawn from a
        // copy.
        std::string kopie = *app.fehlertext;
        Rahmen r{10, mit_alpha(AKZENT, 28), AKZENT, 1, 10};
        rahmen_beginnen(r);
        fehlerzeile_zeichnen(kopie, app.fehlertext);
        rahmen_beenden(r);
    }
    // The update page is also shown without a stored refresh token; the other pages need one.
    if (angemeldet(app) || app.seite == Seite::Update)
        seitenbereich_zeichnen(app);
    else
        willkommen_zeichnen(app);
}

void seite_zeichnen(App& app, ImVec2 ruhe_min, ImVec2 ruhe_max, float deckkraft) {
    ImGui::PushClipRect(ruhe_min, ruhe_max, true);
    // A non-finite opacity leaves the alpha untouched. Otherwise it multiplies the current alpha,
    // so 0.5 inside a scope at 0.6 gives 0.3. The pop below depends on the same flag.
    bool blass = std::isfinite(deckkraft);
    if (blass)
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha,
                            ImGui::GetStyle().Alpha * std::clamp(deckkraft, 0.0f, 1.0f));
    switch (app.seite) {
    case Seite::Start:
        rollbereich("##start", [&] { startseite_zeichnen(app); });
        break;
    case Seite::Standortwahl:
        standortwahl_zeichnen(app);
        break;
    case Seite::Einstellungen:
        rollbereich("##einstellungen", [&] { einstellungen_zeichnen(app); });
        break;
    case Seite::Update:
        // Without an offer there is nothing to draw, so the page area stays empty in this frame
        // and the start page is requested.
        if (!app.update) {
            app.seite_wechseln(Seite::Start, -1.0f);
            break;
        }
        // The lambda holds its own copy of the offer, so what the page draws does not depend on
        // app.update staying set.
        rollbereich("##update", [&, angebot = *app.update] { updateseite_zeichnen(angebot, app); });
        break;
    }
    if (blass) ImGui::PopStyleVar();
    ImGui::PopClipRect();
}
