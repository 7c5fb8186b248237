/*
 * Gives the page tests an App whose job starts are swapped for lambdas that only count or store
 * their arguments. A test calls erstellen first, as the other helpers need the App it makes, then
 * sets a status, draws with bild and clicks by label. Lookups such as zeigt and ziel read what the
 * latest frame recorded, so a change to the App shows up there only after another frame.
 */
#pragma once
// A signed-in App in headless frames for the page tests: a settable service status, every job
// start recorded with what it was given.

#include "gui/app_aufbau.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// The arguments of one device removal, in the order the job start receives them; the Sender is
// left out.
struct Loeschauftrag {
    Daten kopie;
    std::string refresh_token;
    std::string geraet_id;
    bool dieses_geraet;
};
struct Abmeldeauftrag {
    std::optional<std::string> refresh_token;
    std::optional<Geraet> geraet;
};
struct Installauftrag {
    UpdateAngebot angebot;
    bool neu_verbinden;
};

inline Server testserver(std::string id, std::string land, std::string typ = "highspeed") {
    Server s;
    s.id = id;
    s.name = "Server " + id;
    s.land = std::move(land);
    s.endpoint = "198.51.100." + std::to_string(id.size()) + ":51820";
    s.typ = std::move(typ);
    return s;
}

struct SeitenAufbau : ::testing::Test {
    AppAufbau a;
    int dienst_einrichtungen = 0;
    int geraete_abrufe = 0;
    std::vector<Loeschauftrag> loeschungen;
    std::vector<Abmeldeauftrag> abmeldungen;
    std::vector<Installauftrag> installationen;

    // Signed in with the given servers; the pages' jobs are recorded.
    App& erstellen(std::vector<Server> server = {}, bool verbinden_beim_start = false) {
        // A token the test put into a.gelesen beforehand is kept; "rt-1" only fills the gap.
        if (!a.gelesen.refresh_token) a.gelesen.refresh_token = "rt-1";
        a.gelesen.server = std::move(server);
        App& app = a.erstellen(verbinden_beim_start);
        // The starts can be replaced only once the App exists, so anything started while it was
        // being created is not recorded here.
        app.anbindung.dienst_einrichten_starten = [this](Sender) { ++dienst_einrichtungen; };
        app.anbindung.geraete_abrufen_starten = [this](std::string, Sender) { ++geraete_abrufe; };
        app.anbindung.geraet_loeschen_starten = [this](Daten d, std::string rt, std::string id,
                                                       bool dieses, Sender) {
            loeschungen.push_back({std::move(d), std::move(rt), std::move(id), dieses});
        };
        app.anbindung.abmelden_starten = [this](std::optional<std::string> rt,
                                                std::optional<Geraet> g, Sender) {
            abmeldungen.push_back({std::move(rt), std::move(g)});
        };
        app.anbindung.update_installieren_starten = [this](UpdateAngebot u, Sender, bool neu) {
            installationen.push_back({std::move(u), neu});
        };
        // The top panel sizes itself one frame late; clicks aim at where the next frame draws.
        a.bild();
        // Drops the starts made during setup, so gestartet() counts from the test's own actions.
        a.gestartet.clear();
        return app;
    }
    void status(std::optional<Zustand> z) {
        // An empty optional clears the mirrored status, unlike a Status with some default state.
        if (!z) return status_spiegel_setzen(a.app->status_spiegel, std::nullopt);
        Status s;
        s.zustand = *z;
        status_spiegel_setzen(a.app->status_spiegel, s);
    }
    void status(Status s) { status_spiegel_setzen(a.app->status_spiegel, std::move(s)); }
    void bild() { a.bild(); }
    bool klicken(const std::string& text) {
        // Draws three frames when the label is found: hover, press and release. State set just
        // before is thus drawn, but the pointer aims at the position from the frame before it.
        return a.kopflos.klicken(text, [this] { a.app->zeichnen(); });
    }
    // Whether a label of the last frame contains the text.
    bool zeigt(const std::string& text) const {
        for (const std::string& t : a.kopflos.ziele().texte)
            if (t.find(text) != std::string::npos) return true;
        return false;
    }
    // Null when the last frame had no such item; the pointer holds only until the next frame.
    const Klickziel* ziel(const std::string& text) { return a.kopflos.ziele().finden(text); }
    int gestartet(const std::string& name) {
        return int(std::count(a.gestartet.begin(), a.gestartet.end(), name));
    }
};
