/*
 * Runs the window frame by frame: zeichnen reads the clock once, drains the channel through
 * anwenden, starts the update check and latency measurement when due, then draws the top bar and
 * the main area under it. Started jobs get the sender, and what they report changes the state only
 * when a later drain applies it. The order matters: messages come before the timers, which depend
 * on the account data and update status, and the top bar comes before the main area, which needs
 * its height.
 */
#include "gui/app.hpp"

#include "gui/farbe_imgui.hpp"
#include "gui/hauptbereich.hpp"
#include "gui/kopfleiste.hpp"
#include "gui/seitenwechsel.hpp"

#include <cfloat>

using namespace std::chrono_literals;

namespace {

// Six hours; the comparison is strict, so a check falls due only after more than 21600 s.
constexpr auto UPDATE_ABSTAND = 21600s;
constexpr auto MESS_ABSTAND = 60s;

// Merges the lambdas into one overload set for std::visit; a message kind without a matching
// lambda fails to compile.
template <class... F>
struct Besucher : F... {
    using F::operator()...;
};
template <class... F>
Besucher(F...) -> Besucher<F...>;

// A panel is a toolkit window without decorations, at a fixed place, in its own fill.
constexpr ImGuiWindowFlags PANEL_FLAGS =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoScrollWithMouse;

// Must run before ImGui::Begin, which reads these values; panel_ende takes back exactly these
// three variables and one colour.
void panel_beginnen(ImVec2 innen, ImVec4 fuellung) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, innen);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, fuellung);
}

void panel_ende() {
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

} // namespace

// Clamping keeps a start time later than the frame's clock from giving a negative duration.
std::chrono::steady_clock::duration vergangen(Zeitpunkt seit, Zeitpunkt jetzt) {
    return jetzt > seit ? jetzt - seit : std::chrono::steady_clock::duration::zero();
}

// Without a colon, find yields npos and substr returns the whole text: "a.example:443" gives
// "a.example", "a.example" stays as it is.
std::string host_teil(const std::string& endpoint) {
    return endpoint.substr(0, endpoint.find(':'));
}

void App::anwenden(Nachricht n) {
    std::visit(Besucher{
                   [&](Nachricht::Angemeldet& m) {
                       daten.refresh_token = std::move(m.refresh_token);
                       daten.name = std::move(m.name);
                       anbindung.daten_speichern(daten);
                   },
                   [&](Nachricht::Daten& m) {
                       // The job's copy is from when it started; what the user chose since stands.
                       // Jobs never change these three themselves, so keeping them loses nothing.
                       Daten neu = std::move(m.daten);
                       // Moving out of daten is fine here because the whole record is replaced
                       // three lines down.
                       neu.server_id = std::move(daten.server_id);
                       neu.lan_erlauben = daten.lan_erlauben;
                       neu.beim_start_verbinden = daten.beim_start_verbinden;
                       daten = std::move(neu);
                       anbindung.daten_speichern(daten);
                   },
                   [&](Nachricht::Geraete& m) { geraeteliste = std::move(m.geraete); },
                   [&](Nachricht::UpdateVerfuegbar& m) {
                       // An empty offer arriving while a status text is set is dropped, so the
                       // offer that text belongs to stays on show.
                       if (!m.angebot && update_status) return;
                       update = std::move(m.angebot);
                   },
                   [&](Nachricht::UpdateStatus& m) { update_status = std::move(m.text); },
                   [&](Nachricht::Latenzen& m) {
                       // Merges by id: servers absent from this message keep their earlier value.
                       for (auto& [id, wert] : m.werte)
                           latenzen.insert_or_assign(id, wert);
                   },
                   [&](Nachricht::Fehler& m) { fehlertext = std::move(m.text); },
                   [&](Nachricht::Abgemeldet&) {
                       // Starting from a default record drops the token, name, servers and chosen
                       // server at once; only the two settings below survive signing out.
                       Daten frisch;
                       frisch.lan_erlauben = daten.lan_erlauben;
                       frisch.beim_start_verbinden = daten.beim_start_verbinden;
                       daten = std::move(frisch);
                       anbindung.daten_speichern(daten);
                       geraeteliste.reset();
                       seite = Seite::Start;
                   },
                   [&](Nachricht::Fertig&) { beschaeftigt.reset(); },
               },
               n.inhalt);
}

void App::seite_wechseln(Seite neu, float richtung) {
    seite = neu;
    seitenwechsel = Seitenwechsel{jetzt, richtung};
}

void App::verbinden() {
    // The job gets its own copy, so later changes to daten in this thread do not reach it.
    Daten kopie = daten;
    // Stays until a Fertig message clears it.
    beschaeftigt = "Verbinde …";
    fehlertext.reset();
    anbindung.verbinden_starten(std::move(kopie), sender);
}

void App::trennen() {
    beschaeftigt = "Trenne …";
    fehlertext.reset();
    anbindung.trennen_starten(sender);
}

void App::zeichnen() {
    jetzt = anbindung.uhr();

    // Every message waiting now is applied before anything is drawn.
    while (auto n = empfaenger.empfangen())
        anwenden(std::move(*n));

    // With no earlier check the first frame starts one; while update_status holds a text none is
    // started.
    if (!update_status &&
        (!letzte_update_pruefung || vergangen(*letzte_update_pruefung, jetzt) > UPDATE_ABSTAND)) {
        letzte_update_pruefung = jetzt;
        anbindung.update_pruefen_starten(sender, kontext);
    }

    // True for Start (0) and Standortwahl (1), false for Einstellungen (2) and Update (3).
    bool messseite = seite < Seite::Einstellungen;
    if (daten.refresh_token && messseite && !daten.server.empty() &&
        (!letzte_messung || vergangen(*letzte_messung, jetzt) > MESS_ABSTAND)) {
        // Set before the job answers, otherwise the next frame would start another one.
        letzte_messung = jetzt;
        Messziele ziele;
        for (const Server& s : daten.server)
            ziele.emplace_back(s.id, host_teil(s.endpoint));
        anbindung.latenzen_starten(sender, std::move(ziele), kontext);
    }

    // A slide that has run its course is over before this frame draws.
    if (seitenwechsel && !seitenlage(seitenwechsel->seit, seitenwechsel->richtung, jetzt).laeuft)
        seitenwechsel.reset();
    // Taken after messages and timers, so the comparison at the end sees only what drawing
    // changed.
    const Bildstand vorher = *this;
    const ImGuiViewport* ansicht = ImGui::GetMainViewport();
    float breite = ansicht->WorkSize.x;

    // Top panel: full width, as high as its content.
    panel_beginnen(ImVec2(16, 12), als_imvec4(LEISTE));
    ImGui::SetNextWindowPos(ansicht->WorkPos);
    ImGui::SetNextWindowSizeConstraints(ImVec2(breite, 0), ImVec2(breite, FLT_MAX));
    ImGui::Begin("##oben", nullptr, PANEL_FLAGS | ImGuiWindowFlags_AlwaysAutoResize);
    kopfleiste_zeichnen(*this);
    // Must be read between Begin and End, as it refers to the current window.
    float oben_hoehe = ImGui::GetWindowHeight();
    {
        // The separator line along the panel's lower edge, outside its clip rectangle.
        ImVec2 p = ImGui::GetWindowPos();
        ImDrawList* dl = ImGui::GetWindowDrawList();
        // The false replaces the current clip rectangle instead of intersecting with it; the line
        // would otherwise be cut off.
        dl->PushClipRect(p, ImVec2(p.x + breite, p.y + oben_hoehe), false);
        dl->AddLine(ImVec2(p.x, p.y + oben_hoehe - 0.5f),
                    ImVec2(p.x + breite, p.y + oben_hoehe - 0.5f),
                    ImGui::GetColorU32(ImGuiCol_Separator));
        dl->PopClipRect();
    }
    ImGui::End();
    panel_ende();

    // Central panel: the rest of the window.
    panel_beginnen(ImVec2(18, 12), als_imvec4(GRUND));
    ImGui::SetNextWindowPos(ImVec2(ansicht->WorkPos.x, ansicht->WorkPos.y + oben_hoehe));
    ImGui::SetNextWindowSize(ImVec2(breite, ansicht->WorkSize.y - oben_hoehe));
    ImGui::Begin("##mitte", nullptr, PANEL_FLAGS);
    hauptbereich_zeichnen(*this);
    ImGui::End();
    panel_ende();

    // The cast limits the comparison to the Bildstand part; a frame that changed nothing asks for
    // no successor, so the loop can sleep.
    if (kontext && static_cast<const Bildstand&>(*this) != vorher) kontext->neu_zeichnen();
}
