#include "gui/seite_update.hpp"

#include "gui/app.hpp"
#include "gui/farbe_imgui.hpp"
#include "gui/icons.hpp"
#include "gui/klickziele.hpp"
#include "gui/widgets.hpp"

using namespace std::chrono_literals;

namespace {

void versionszeile(const std::string& version) {
    ImGui::PushFont(schrift_waehlen(22));
    float gross = ImGui::GetTextLineHeight();
    ImGui::PopFont();
    ImGui::PushFont(schrift_waehlen(klein()));
    float kl = ImGui::GetTextLineHeight();
    ImGui::PopFont();
    float oben = ImGui::GetCursorPosY();
    beschriftung("VeltoVPN " + version, 22, HELL);
    ImGui::SameLine();
    ImGui::SetCursorPosY(oben + (gross - kl) * 0.5f);
    beschriftung("du nutzt 0.2.5", klein(), GRAU);
}

void neuigkeiten(const std::vector<std::string>& neu) {
    beschriftung("Was ist neu", klein(), GRAU);
    abstand(2);
    if (neu.empty()) {
        beschriftung("Verbesserungen und Fehlerbehebungen.", text(), GEDAEMPFT);
        return;
    }
    for (const std::string& eintrag : neu) {
        beschriftung(ICON_HAKEN, text(), GESCHUETZT);
        ImGui::SameLine();
        // Continuation lines stay under the text, right of the bullet.
        beschriftung_umbrochen(eintrag, text(), HELL);
    }
}

bool spaeter_knopf() {
    ImGui::PushFont(schrift_waehlen(text()));
    knopfstil_beginnen(KARTE, GEDAEMPFT, LINIE, 1.0f, 14.0f);
    bool geklickt = ImGui::Button("Später", ImVec2(ImGui::GetContentRegionAvail().x, 40));
    klickziel_merken("Später");
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    knopfstil_beenden();
    ImGui::PopFont();
    return geklickt;
}

} // namespace

void updateseite_zeichnen(const UpdateAngebot& angebot, App& app) {
    abstand(10);
    beschriftung("Neue Version", klein(), GRAU);
    versionszeile(angebot.manifest.version);
    abstand(8);
    karte([&] { neuigkeiten(angebot.manifest.neu); });
    abstand(6);
    beschriftung_umbrochen(std::string(ICON_SCHILD) +
                               "  Das Update ist digital signiert und wird vor der Installation "
                               "geprüft. Windows fragt einmal nach Administratorrechten. "
                               "VeltoVPN startet danach von selbst neu.",
                           klein(), GRAU);
    abstand(12);

    if (app.update_status) {
        spinner_zeichnen();
        ImGui::SameLine();
        beschriftung(*app.update_status, text(), GEDAEMPFT);
        // The spinner turns and a new status shows without input.
        if (app.kontext) app.kontext->neu_zeichnen_nach(200ms);
        return;
    }

    // Never blocked by a busy text: an installation does not wait for other jobs.
    if (knopf_zeichnen("Jetzt installieren", true, true)) {
        std::optional<Status> status = status_spiegel_lesen(app.status_spiegel);
        bool neu_verbinden = status && (status->zustand == Zustand::Verbinde ||
                                        status->zustand == Zustand::Verbunden);
        app.update_status = "Lade das Update herunter …";
        app.anbindung.update_installieren_starten(angebot, app.sender, neu_verbinden);
    }
    abstand(6);
    if (spaeter_knopf()) app.seite_wechseln(Seite::Start, -1.0f);
}
