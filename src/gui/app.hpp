#pragma once
// The window's application object: everything the window shows and remembers between frames.
// Only the GUI thread touches it; jobs report through the Nachricht channel, drained at the
// start of every frame.

#include "datensaetze/daten.hpp"
#include "datensaetze/manifest.hpp"
#include "datensaetze/server.hpp"
#include "gui/anbindung.hpp"
#include "gui/emblem_rechnung.hpp"
#include "jobs/status_spiegel.hpp"
#include "kanal/nachricht.hpp"
#include "kanal/werkzeugkontext.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <imgui.h>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The page shown while signed in; the latency timer relies on the order (below Einstellungen).
enum class Seite : std::uint8_t { Start = 0, Standortwahl = 1, Einstellungen = 2, Update = 3 };

// The running page slide: start and direction (+1 forward, -1 back), always set together.
struct Seitenwechsel {
    Zeitpunkt seit;
    float richtung = 1.0f;
    bool operator==(const Seitenwechsel&) const = default;
};

using Latenzkarte = decltype(Nachricht::Latenzen::werte);

// What the panels draw from, and the timers the pages reset. A frame whose drawing code changes
// any of it (a click, a page change, a busy text, the start-up connect) has drawn partly from the
// old state, and without input or a job's repaint no frame would follow to show the new one; so
// the frame compares it before and after drawing. A new field the pages read or change goes
// here, and is compared with the rest by the defaulted comparison.
struct Bildstand {
    Daten daten;
    std::optional<ImTextureID> logo;
    std::optional<std::string> beschaeftigt;
    std::optional<std::string> fehlertext;
    std::optional<std::vector<GeraetInfo>> geraeteliste;
    std::optional<UpdateAngebot> update;
    std::optional<std::string> update_status;
    std::optional<Seitenwechsel> seitenwechsel;
    std::optional<Zeitpunkt> letzte_update_pruefung;
    std::optional<Zeitpunkt> letzte_messung;
    Latenzkarte latenzen;
    bool start_geprueft = false;
    bool verbinden_beim_start = false;
    Seite seite = Seite::Start;

    bool operator==(const Bildstand&) const = default;
};

// The App is its Bildstand, and beside it what no page draws from: the channel, the status
// poll's mirror (read afresh each frame), the emblem's animation and the outside reach.
struct App : Bildstand {
    Sender sender;
    Empfaenger empfaenger;
    StatusSpiegelGriff status_spiegel;
    // The emblem keeps its own animation state and asks for its frames itself.
    EmblemStand emblem;

    // Not stored state: how the App reaches jobs, files and the clock, the toolkit context, and
    // the time of the frame being drawn (every drawing function of a frame sees the same now).
    Anbindung anbindung;
    Kontextgriff kontext;
    Zeitpunkt jetzt{};

    // One frame: messages, timers, the two panels; when the panels changed the App, a request
    // for the next frame.
    void zeichnen();
    void verbinden();
    void trennen();

    // Applies one message as the frame's first step does.
    void anwenden(Nachricht nachricht);
    // Changes the page and starts a slide in the given direction.
    void seite_wechseln(Seite neu, float richtung);
};

// Time since `seit`, zero when `seit` lies after `jetzt`.
std::chrono::steady_clock::duration vergangen(Zeitpunkt seit, Zeitpunkt jetzt);

// Host part of an endpoint: the text before its first ":", or all of it.
std::string host_teil(const std::string& endpoint);
