// The sections of widgets.hpp, which is the index, in its order.

#include "gui/widgets.hpp"

#include "gui/farbe_imgui.hpp"
#include "gui/klickziele.hpp"
#include "gui/stil.hpp"

#include <algorithm>
#include <cstring>
#include <imgui_internal.h>
#include <numbers>

//-------------------------------------------------------------------------------------------------
// [SECTION] Layout
//-------------------------------------------------------------------------------------------------

void abstand(float px) {
    // The dummy is an item of its own, so the toolkit's item spacing applies before and after it:
    // with the theme's 8, abstand(10) leaves 26 px between its neighbours.
    ImGui::Dummy(ImVec2(0, px));
}

void mittig(float breite) {
    float frei = ImGui::GetContentRegionAvail().x;
    // With 300 px free, an item of 100 moves right by 100. One that is wider than the free space
    // stays at the left edge instead of moving out of view.
    if (frei > breite) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (frei - breite) * 0.5f);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Labels
//-------------------------------------------------------------------------------------------------

void beschriftung(std::string_view text, float punkte, Farbe farbe, Schnitt schnitt) {
    ImGui::PushFont(schrift_waehlen(punkte, schnitt));
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(farbe));
    // The end pointer is needed because the view may be part of a longer string. Printing this way
    // also leaves percent signs alone.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    text_merken(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

float textbreite(std::string_view text, float punkte, Schnitt schnitt) {
    ImGui::PushFont(schrift_waehlen(punkte, schnitt));
    // Measured in the font that beschriftung would push for the same arguments. A "##" counts as
    // ordinary text here, just as the label prints it.
    float breite = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
    ImGui::PopFont();
    return breite;
}

float zeilenhoehe(float punkte, Schnitt schnitt) {
    // The line height belongs to the current font, so the font must be pushed just for the
    // question.
    ImGui::PushFont(schrift_waehlen(punkte, schnitt));
    float hoehe = ImGui::GetTextLineHeight();
    ImGui::PopFont();
    return hoehe;
}

void beschriftung_umbrochen(std::string_view text, float punkte, Farbe farbe) {
    ImGui::PushFont(schrift_waehlen(punkte));
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(farbe));
    // 0 wraps at the work rectangle's right edge, which a card moves to its inner margin.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    text_merken(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void mittig_beschriften(std::string_view text, float punkte, Farbe farbe, Schnitt schnitt) {
    // Size and cut must be the same in both calls, or the text would sit off centre.
    mittig(textbreite(text, punkte, schnitt));
    beschriftung(text, punkte, farbe, schnitt);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Buttons
//-------------------------------------------------------------------------------------------------

namespace {

// The text a user sees: an ImGui label without its "##id" part.
std::string_view sichtbar(const char* text) {
    // "OK##3" gives "OK"; a text without the mark comes back whole. The result points into the
    // argument and must not outlive it.
    const char* ende = std::strstr(text, "##");
    return ende ? std::string_view(text, std::size_t(ende - text)) : std::string_view(text);
}

// Asks about the item submitted last, so it has to run before another item follows. Active is
// tested first because a pressed widget is usually hovered too.
const Widgetzustand& zustand_des_letzten() {
    if (ImGui::IsItemActive()) return thema::GEDRUECKT;
    if (ImGui::IsItemHovered()) return thema::SCHWEBEND;
    return thema::RUHEND;
}

} // namespace

// Painting into the draw list adds no item, so the widget is still the last one when its click
// target is recorded afterwards.
void zustandsrand_zeichnen(ImVec2 min, ImVec2 max) {
    const Widgetzustand& z = zustand_des_letzten();
    ImGui::GetWindowDrawList()->AddRect(min, max, ImGui::GetColorU32(als_imvec4(z.rand)),
                                        thema::ECKEN, 0, z.rand_breite);
}

bool zustandsknopf(const char* text, ImVec2 groesse) {
    // Only a zero height is replaced here; a zero width is left for the toolkit to fit to the
    // label. With the theme's padding of 6, a 14 px font would give 26 and is raised to 28, while
    // an 18 px font gives 30 and keeps it.
    if (groesse.y == 0) groesse.y = std::max(thema::INTERAKTIV_HOEHE, ImGui::GetFrameHeight());
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(thema::RUHEND.vordergrund));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f); // drawn per state below
    bool geklickt = ImGui::Button(text, groesse);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    zustandsrand_zeichnen(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    klickziel_merken(sichtbar(text));
    return geklickt;
}

bool haekchen(const char* text, bool* wert) {
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(thema::RUHEND.vordergrund));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    bool geaendert = ImGui::Checkbox(text, wert);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    // The frame is the square box at the start of the item.
    ImVec2 min = ImGui::GetItemRectMin();
    float seite = ImGui::GetFrameHeight();
    // The item's rectangle also covers the label, so the lower right corner is worked out from the
    // box's side instead of being taken from the item.
    zustandsrand_zeichnen(min, ImVec2(min.x + seite, min.y + seite));
    klickziel_merken(sichtbar(text));
    return geaendert;
}

bool knopf(std::string_view text, const Knopfart& art, ImVec2 groesse, bool aktiv,
           std::string_view ziel) {
    ImGui::PushFont(schrift_waehlen(art.punkte, art.schnitt));
    // The toolkit's button in one look for all its states.
    ImGui::PushStyleColor(ImGuiCol_Button, als_imvec4(art.fuellung));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, als_imvec4(art.fuellung));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, als_imvec4(art.fuellung));
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(art.schrift));
    ImGui::PushStyleColor(ImGuiCol_Border, als_imvec4(art.rand));
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, art.rand_breite);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, art.rundung);
    // The toolkit derives a button's identity from its label and the ID stack. Pushing ziel lets
    // rows with equal labels react separately.
    if (!ziel.empty()) ImGui::PushID(ziel.data(), ziel.data() + ziel.size());
    // Disabling is scoped to this button so that what follows stays usable.
    ImGui::BeginDisabled(!aktiv);
    // The toolkit's button wants a zero-terminated label, which a string_view does not promise.
    std::string beschriftet(text);
    bool geklickt = ImGui::Button(beschriftet.c_str(), groesse);
    klickziel_merken(ziel.empty() ? sichtbar(beschriftet.c_str()) : ziel);
    ImGui::EndDisabled();
    if (!ziel.empty()) ImGui::PopID();
    // Still refers to the button, as closing the disabled scope adds no item. The toolkit reports
    // a disabled item as not hovered, so an inactive button shows neither the hand nor the
    // tool-tip.
    bool schwebend = ImGui::IsItemHovered();
    if (art.hand && schwebend) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // The counts must match the two variables and six colours pushed above; a further push needs a
    // higher count here.
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(6);
    ImGui::PopFont();
    // Outside the button's look, so every tool-tip has the theme's.
    if (art.tooltip && schwebend) ImGui::SetTooltip("%s", art.tooltip);
    return geklickt && aktiv;
}

// The last argument of CalcTextSize leaves out a "##" part, as the button itself does. A label of
// 60 × 17 with the theme's padding of 12 and 6 gives 84 × 29.
ImVec2 knopfgroesse(std::string_view text, const Knopfart& art) {
    ImGui::PushFont(schrift_waehlen(art.punkte, art.schnitt));
    ImVec2 t = ImGui::CalcTextSize(text.data(), text.data() + text.size(), true);
    ImGui::PopFont();
    ImVec2 innen = ImGui::GetStyle().FramePadding;
    return ImVec2(t.x + 2 * innen.x, t.y + 2 * innen.y);
}

bool kleiner_knopf(const char* text) {
    // The small button drops the vertical frame padding, so it stays as low as a line of text and
    // does not reach the height that zustandsknopf keeps.
    bool geklickt = ImGui::SmallButton(text);
    klickziel_merken(sichtbar(text));
    return geklickt;
}

// Highlighting swaps the fill and the label colour; the accent border stays in both looks.
bool knopf_zeichnen(const std::string& text, bool hervorgehoben, bool aktiv) {
    Knopfart art{.punkte = 17,
                 .schrift = hervorgehoben ? HELL : WARNROT,
                 .fuellung = hervorgehoben ? AKZENT : KARTE,
                 .rand = AKZENT,
                 .rand_breite = 1.5f,
                 .rundung = 14};
    return knopf(text, art, ImVec2(ImGui::GetContentRegionAvail().x, 52), aktiv);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Frames and cards
//-------------------------------------------------------------------------------------------------

void rahmen_beginnen(Rahmen& r) {
    // Start and width are kept for rahmen_beenden, because the cursor and the free width change
    // from here on.
    r.start = ImGui::GetCursorScreenPos();
    r.breite = ImGui::GetContentRegionAvail().x;
    ImDrawList* maler = ImGui::GetWindowDrawList();
    // Content goes to channel 1 so that the background can be painted later into channel 0 and
    // still lie beneath it. A draw list cannot be split twice at once, so a frame must not contain
    // another one in the same window, and each begin needs its end.
    maler->ChannelsSplit(2);
    maler->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(r.start.x + r.innen, r.start.y + r.innen));
    // The group keeps new lines at the inner margin and later reports the extent of the whole
    // content.
    ImGui::BeginGroup();
    // The free width inside the frame: wrapped text and full-width widgets stop at the margin.
    float rechts = r.start.x + r.breite - r.innen;
    // The wrap position counts from the window's left edge, hence the subtraction. A frame
    // starting at 100, 300 wide with margin 14, ends its content at 386; in a window at 80 that is
    // 306.
    ImGui::PushTextWrapPos(rechts - ImGui::GetWindowPos().x);
    ImGuiWindow* fenster = ImGui::GetCurrentWindow();
    r.alt_rechts = fenster->ContentRegionRect.Max.x;
    r.alt_arbeit_rechts = fenster->WorkRect.Max.x;
    // Both edges move because the toolkit reads the free width and the automatic wrap edge from
    // different rectangles. The old values wait in r until the frame is closed.
    fenster->ContentRegionRect.Max.x = rechts;
    fenster->WorkRect.Max.x = rechts;
}

void rahmen_beenden(const Rahmen& r) {
    ImGuiWindow* fenster = ImGui::GetCurrentWindow();
    // Undone before anything else is laid out, so items after the frame get the full width back.
    fenster->ContentRegionRect.Max.x = r.alt_rechts;
    fenster->WorkRect.Max.x = r.alt_arbeit_rechts;
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    // Closing the group made it the last item, so its lower edge is the end of the content.
    float unten = ImGui::GetItemRectMax().y + r.innen;
    ImVec2 ende(r.start.x + r.breite, unten);
    ImDrawList* maler = ImGui::GetWindowDrawList();
    // Channel 0 is merged in first, which puts fill and border behind the content already drawn.
    maler->ChannelsSetCurrent(0);
    maler->AddRectFilled(r.start, ende, als_imu32(r.fuellung), r.radius);
    if (r.rand_breite > 0)
        maler->AddRect(r.start, ende, als_imu32(r.rand), r.radius, 0, r.rand_breite);
    maler->ChannelsMerge();
    // The group covers only the content, so the cursor returns to the corner and a dummy takes the
    // whole frame. Content from 114 to 184 in a frame starting at 100 with margin 14 gives a
    // height of 98. This dummy becomes the last item, and klickbarer_rahmen reads its rectangle.
    ImGui::SetCursorScreenPos(r.start);
    ImGui::Dummy(ImVec2(r.breite, unten - r.start.y));
}

void karte(const std::function<void()>& inhalt) {
    Rahmen r;
    rahmen_beginnen(r);
    // The callback must be set, since calling an empty std::function throws.
    inhalt();
    rahmen_beenden(r);
}

bool klickbarer_rahmen(Rahmen r, const char* id, std::string_view ziel,
                       const std::function<void()>& inhalt) {
    rahmen_beginnen(r);
    inhalt();
    rahmen_beenden(r);
    // A button without look over the painted frame takes the pointer for the whole rectangle.
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImGui::SetCursorScreenPos(min);
    // The button comes after the content, so a clickable widget inside the frame claims the
    // pointer first. The id has to be unique within the current ID scope.
    bool geklickt = ImGui::InvisibleButton(id, ImVec2(max.x - min.x, max.y - min.y));
    klickziel_merken(ziel);
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return geklickt;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Server badge
//-------------------------------------------------------------------------------------------------

AbzeichenBild abzeichen_bild(std::string_view typ) {
    if (typ == "highspeed") return {"HIGHSPEED", GESCHUETZT};
    // An unknown or empty type also ends up here, so every server gets a badge.
    return {"NORMAL", GRAU};
}

void servertyp_abzeichen(std::string_view typ) {
    AbzeichenBild bild = abzeichen_bild(typ);
    ImFont* font = schrift_waehlen(10.5f);
    constexpr float RAND_X = 6, RAND_Y = 1;
    // The font is never pushed, so its size is passed by hand. Measuring and drawing must use the
    // same 10.5, or the text would not fit its box.
    ImVec2 text = font->CalcTextSizeA(10.5f, FLT_MAX, 0, bild.text);
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImVec2 ende(pos.x + text.x + 2 * RAND_X, pos.y + text.y + 2 * RAND_Y);
    // Painting does not move the cursor; the dummy reserves the space. A text of 50 × 10 takes 62
    // × 12.
    ImGui::Dummy(ImVec2(ende.x - pos.x, ende.y - pos.y));
    ImDrawList* maler = ImGui::GetWindowDrawList();
    maler->AddRectFilled(pos, ende, als_imu32(mit_alpha(bild.farbe, 26)), 6);
    maler->AddRect(pos, ende, als_imu32(mit_alpha(bild.farbe, 110)), 6, 0, 1.0f);
    maler->AddText(font, 10.5f, ImVec2(pos.x + RAND_X, pos.y + RAND_Y), als_imu32(bild.farbe),
                   bild.text);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Latency
//-------------------------------------------------------------------------------------------------

namespace {

// The limits are exclusive: 20 ms still gives five bars and 21 gives four, 120 gives two and 121
// gives one. The result is never 0, which is left to entries without a measurement.
int balken_aus_ms(std::uint32_t ms) {
    if (ms < 21) return 5;
    if (ms < 41) return 4;
    if (ms < 71) return 3;
    if (ms < 121) return 2;
    return 1;
}

} // namespace

LatenzBild latenz_bild(const LatenzEintrag& eintrag) {
    LatenzBild bild;
    bild.balken_farbe = GRAU;
    bild.text_farbe = GRAU;
    // The outer optional is empty while nothing has been measured, the inner one when no answer
    // came. Both return early with no lit bar and grey colours, and differ only in their sign.
    if (!eintrag) {
        bild.text = "…";
        return bild;
    }
    if (!*eintrag) {
        bild.text = "–";
        return bild;
    }
    const Messung& m = **eintrag;
    bild.text = std::to_string(m.ms) + " ms";
    bild.balken = balken_aus_ms(m.ms);
    // A loss of 20 or more costs one bar, but never the last one: 15 ms falls from five bars to
    // four, 300 ms stays at one.
    if (m.verlust >= 20 && bild.balken > 1) --bild.balken;
    // Chosen after the deduction, so loss can change the colour too: 60 ms has three amber bars,
    // and with a loss of 20 it has two red ones. Four and five are green.
    bild.balken_farbe = bild.balken <= 2 ? WARNROT : bild.balken == 3 ? BERNSTEIN : GESCHUETZT;
    bild.text_farbe = GEDAEMPFT;
    return bild;
}

void latenz_anzeigen(const LatenzEintrag& eintrag) {
    LatenzBild bild = latenz_bild(eintrag);
    ImVec2 pos = ImGui::GetCursorScreenPos();
    // Sized for the five bars: they start every 5 px and are 3.2 wide, so the last ends at 23.2,
    // and its height of 4 + 4 × 2.5 fills the 14 px.
    ImGui::Dummy(ImVec2(25, 14));
    ImDrawList* maler = ImGui::GetWindowDrawList();
    float unten = pos.y + 14;
    for (int i = 0; i < 5; ++i) {
        float links = pos.x + 5.0f * static_cast<float>(i);
        float hoehe = 4.0f + 2.5f * static_cast<float>(i);
        // Unlit bars are painted as well, in faint grey, so the indicator keeps its shape even
        // with no measurement.
        Farbe f = i < bild.balken ? bild.balken_farbe : mit_alpha(GRAU, 60);
        maler->AddRectFilled(ImVec2(links, unten - hoehe), ImVec2(links + 3.2f, unten),
                             als_imu32(f), 1.0f);
    }
    ImGui::SameLine();
    ImGui::PushFont(schrift_waehlen(Textstil::Klein));
    // The toolkit fades style colours by the scope's opacity when it draws them.
    ImGui::PushStyleColor(ImGuiCol_Text, als_imvec4(bild.text_farbe));
    ImGui::TextUnformatted(bild.text.c_str());
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Spinner
//-------------------------------------------------------------------------------------------------

void spinner_zeichnen() {
    // Size and colour come from the font and text colour current at the call, so a caller that
    // wants another look pushes it beforehand.
    float hoehe = ImGui::GetTextLineHeight();
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(hoehe, hoehe));
    float radius = hoehe * 0.5f - 1.5f;
    ImVec2 mitte(pos.x + hoehe * 0.5f, pos.y + hoehe * 0.5f);
    float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
    ImDrawList* maler = ImGui::GetWindowDrawList();
    maler->PathArcTo(mitte, radius, start, start + std::numbers::pi_v<float> * 1.5f, 24);
    maler->PathStroke(ImGui::GetColorU32(ImGuiCol_Text), 0, 2.0f);
}
