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

struct App {
    Daten daten;
    Sender sender;
    Empfaenger empfaenger;
    std::optional<ImTextureID> logo;
    std::optional<std::string> beschaeftigt;
    std::optional<std::string> fehlertext;
    std::optional<std::vector<GeraetInfo>> geraeteliste;
    std::optional<UpdateAngebot> update;
    std::optional<std::string> update_status;
    std::optional<Seitenwechsel> seitenwechsel;
    std::optional<Zeitpunkt> letzte_update_pruefung;
    std::optional<Zeitpunkt> letzte_messung;
    StatusSpiegelGriff status_spiegel;
    Latenzkarte latenzen;
    EmblemStand emblem;
    bool start_geprueft = false;
    bool verbinden_beim_start = false;
    Seite seite = Seite::Start;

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
