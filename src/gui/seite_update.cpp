/*
 * Draws the page that offers a newer release: a version line, a card with the news, a note on
 * signing, then either a progress row or the two buttons. Which of these appears depends on
 * app.update_status. The install button fills it and starts the job, and the drawing function
 * reads it again in the next frame. The later button leaves the offer as it is and asks the app
 * for the start page.
 */
#include "gui/seite_update.hpp"

#include "einstellungen/einstellungen.hpp"
#include "gui/app.hpp"
#include "gui/icons.hpp"
#include "gui/widgets.hpp"

using namespace std::chrono_literals;

namespace {

// Both line heights and the top edge are read before the first label moves the cursor. The smaller
// label is then lowered by half the difference: with heights of 26 and 16 it starts 5 px further
// down, so both share one middle line.
void versionszeile(const std::string& version) {
    float gross = zeilenhoehe(22);
    float kl = zeilenhoehe(klein());
    float oben = ImGui::GetCursorPosY();
    beschriftung("VeltoVPN " + version, 22, HELL);
    ImGui::SameLine();
    ImGui::SetCursorPosY(oben + (gross - kl) * 0.5f);
    beschriftung(std::string("du nutzt ") + VERSION, klein(), GRAU);
}

void neuigkeiten(const std::vector<std::string>& neu) {
    beschriftung("Was ist neu", klein(), GRAU);
    abstand(2);
    // Without entries the card still gets one general sentence instead of an empty frame.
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

const Knopfart SPAETER{.punkte = text(),
                       .schrift = GEDAEMPFT,
                       .fuellung = KARTE,
                       .rand = LINIE,
                       .rand_breite = 1,
                       .rundung = 14,
                       .hand = true};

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
        // Returning here keeps the buttons off the page, so a second click cannot start the job
        // again while a status is set.
        return;
    }

    // Never blocked by a busy text: an installation does not wait for other jobs.
    if (knopf_zeichnen("Jetzt installieren", true, true)) {
        // The state is read at the moment of the click. A connection still being set up counts
        // like a finished one, and a missing status means no reconnect.
        std::optional<Status> status = status_spiegel_lesen(app.status_spiegel);
        bool neu_verbinden = status && (status->zustand == Zustand::Verbinde ||
                                        status->zustand == Zustand::Verbunden);
        app.update_status = "Lade das Update herunter …";
        app.anbindung.update_installieren_starten(angebot, app.sender, neu_verbinden);
    }
    abstand(6);
    if (knopf("Später", SPAETER, ImVec2(ImGui::GetContentRegionAvail().x, 40)))
        app.seite_wechseln(Seite::Start, -1.0f);
}
