#pragma once
// The window's own widgets, shared by the top bar, the welcome screen and the pages. Like the
// toolkit's, each is a call that draws into the current layout and returns what happened in this
// frame; those that can be clicked record themselves for tests under their visible text
// (klickziele.hpp), so every clickable item of the window is drawn here. This header is the
// index: widgets.cpp has the same sections in the same order.

#include "datensaetze/status.hpp"
#include "gui/farbe.hpp"
#include "gui/schriften.hpp"
#include "gui/stil.hpp"

#include <functional>
#include <imgui.h>
#include <optional>
#include <string>
#include <string_view>

//-------------------------------------------------------------------------------------------------
// [SECTION] Layout
//-------------------------------------------------------------------------------------------------

// Empty height of px below the last item.
void abstand(float px);
// Moves the cursor so that an item of this width sits in the middle of the free width.
void mittig(float breite);

//-------------------------------------------------------------------------------------------------
// [SECTION] Labels
//-------------------------------------------------------------------------------------------------

// The theme's small and body text sizes in points.
inline float klein() {
    return textgroesse(Textstil::Klein);
}
inline float text() {
    return textgroesse(Textstil::Text);
}

void beschriftung(std::string_view text, float punkte, Farbe farbe,
                  Schnitt schnitt = Schnitt::Normal);
// The width of a text and the height of one line in the font a label of that size and cut
// gets, for placing items beside each other.
float textbreite(std::string_view text, float punkte, Schnitt schnitt = Schnitt::Normal);
float zeilenhoehe(float punkte, Schnitt schnitt = Schnitt::Normal);
// Wrapped at the free width (inside a card: at its inner margin).
void beschriftung_umbrochen(std::string_view text, float punkte, Farbe farbe);
// Centred in the free width.
void mittig_beschriften(std::string_view text, float punkte, Farbe farbe,
                        Schnitt schnitt = Schnitt::Normal);

//-------------------------------------------------------------------------------------------------
// [SECTION] Buttons
//-------------------------------------------------------------------------------------------------
// The toolkit knows one border colour and one text colour. The state widgets draw the border of
// the state they are in (the accent while pressed), keep the interactive height and use the
// interactive text colour.

// A framed button; a zero size component is taken from the content (height at least 28).
bool zustandsknopf(const char* text, ImVec2 groesse = ImVec2(0, 0));
// A check box bound to `wert`; true in the frame in which the user changed it.
bool haekchen(const char* text, bool* wert);
// The border of the last item's frame in the colour of its state.
void zustandsrand_zeichnen(ImVec2 min, ImVec2 max);

// The look of a button that keeps it in every state (hovering and pressing change nothing),
// and what it does while hovered. The default fill and border are transparent: a button drawn
// as its label only.
struct Knopfart {
    float punkte;
    Farbe schrift;
    Schnitt schnitt = Schnitt::Normal;
    Farbe fuellung = Farbe{0, 0, 0, 0};
    Farbe rand = Farbe{0, 0, 0, 0};
    float rand_breite = 0;
    float rundung = thema::ECKEN;
    bool hand = false;             // the pointing hand while hovered
    const char* tooltip = nullptr; // shown while hovered, in the theme's tool-tip look
};

// A button with this label and look: true when it was clicked by pointer or keyboard in this
// frame. A zero component of `groesse` is the label's with the theme's frame padding, as
// knopfgroesse() gives it. A button that is not `aktiv` is faded and never clicks. It is
// recorded under its text, or under `ziel` where several share one label (rows of a list);
// `ziel` then also tells them apart for the toolkit.
bool knopf(std::string_view text, const Knopfart& art, ImVec2 groesse = ImVec2(0, 0),
           bool aktiv = true, std::string_view ziel = {});
// The size knopf() gives a button of this label and look when left to itself.
ImVec2 knopfgroesse(std::string_view text, const Knopfart& art);

// The toolkit's small button in the theme's widget look (below an error text).
bool kleiner_knopf(const char* text);

// The large full-width button of the window (sign-in, connect, install): across the width still
// free at the cursor, 52 px high; true when it was clicked by pointer or keyboard in this frame.
// A disabled button is faded and never clicks.
bool knopf_zeichnen(const std::string& text, bool hervorgehoben, bool aktiv);

//-------------------------------------------------------------------------------------------------
// [SECTION] Frames and cards
//-------------------------------------------------------------------------------------------------
// A frame round a group of widgets across the free width: fill, border, corner radius and an
// inner margin. The toolkit has no such container, so the frame is painted behind the content
// once the content's height is known.

struct Rahmen {
    float innen = 14;
    Farbe fuellung = KARTE;
    Farbe rand = LINIE;
    float rand_breite = 1;
    float radius = 14;

    ImVec2 start{};
    float breite = 0;
    float alt_rechts = 0;
    float alt_arbeit_rechts = 0;
};

// Between these two, the content's free width and wrap width end at the inner margin.
void rahmen_beginnen(Rahmen& r);
void rahmen_beenden(const Rahmen& r);

// A page section in a card: the frame as Rahmen has it by default.
void karte(const std::function<void()>& inhalt);
// A frame whose whole rectangle senses the pointer: the hand while hovering, true on a primary
// click. Recorded for tests under `ziel`.
bool klickbarer_rahmen(Rahmen r, const char* id, std::string_view ziel,
                       const std::function<void()>& inhalt);

//-------------------------------------------------------------------------------------------------
// [SECTION] Server badge
//-------------------------------------------------------------------------------------------------

// The small badge that marks a server as HIGHSPEED or NORMAL.
struct AbzeichenBild {
    const char* text;
    Farbe farbe;
};

// Only the exact lower-case "highspeed" earns the green badge.
AbzeichenBild abzeichen_bild(std::string_view typ);

void servertyp_abzeichen(std::string_view typ);

//-------------------------------------------------------------------------------------------------
// [SECTION] Latency
//-------------------------------------------------------------------------------------------------
// The five-bar latency indicator with its label, drawn beside each server.

// One server's entry of the App's latencies: absent (not measured yet), present without a
// result (no answer), or present with the service's measurement.
using LatenzEintrag = std::optional<std::optional<Messung>>;

struct LatenzBild {
    std::string text;
    int balken = 0; // lit bars, from the shortest up
    Farbe balken_farbe;
    Farbe text_farbe;
};

LatenzBild latenz_bild(const LatenzEintrag& eintrag);

// Paints the 25 × 14 bar area and the label after it into the current layout.
void latenz_anzeigen(const LatenzEintrag& eintrag);

//-------------------------------------------------------------------------------------------------
// [SECTION] Spinner
//-------------------------------------------------------------------------------------------------

// A busy indicator: an arc turning in the text colour, one text line high. The toolkit has none
// of its own. The caller keeps it moving by asking for frames while it is shown.
void spinner_zeichnen();
