/*
 * Drives the App through headless frames and checks its fields and the calls that AppAufbau
 * recorded. Stored data goes into gelesen before the App is created, because that is when it is
 * loaded. Messages wait in the queue until bild() draws a frame, whereas actions such as
 * verbinden() take effect at once. Time moves only when a test changes jetzt, so a period can be
 * met to the nanosecond.
 */
#include "gui/app_aufbau.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <imgui_internal.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

Server server(std::string id, std::string endpoint) {
    Server s;
    s.id = std::move(id);
    s.name = "Server " + s.id;
    s.land = "Deutschland";
    s.endpoint = std::move(endpoint);
    return s;
}

// A signed-in account with one endpoint that has a port and one that has none, so the latency
// targets cover both forms.
Daten angemeldet() {
    Daten d;
    d.refresh_token = "rt";
    d.server = {server("a", "203.0.113.7:51820"), server("b", "ohne-port.example")};
    return d;
}

int anzahl(const std::vector<std::string>& v, const std::string& name) {
    return int(std::count(v.begin(), v.end(), name));
}

} // namespace

TEST(AppErstellen, AnfangswerteAusKontoDatei) {
    AppAufbau a;
    a.gelesen = angemeldet();
    a.gelesen.lan_erlauben = false;
    // Created directly instead of through erstellen(), which would clear the recorded status poll
    // and supply a texture loader.
    a.app = app_erstellen({a.kontext, 1.0f, {}}, true, a.anbindung());
    App& app = *a.app;
    EXPECT_EQ(a.gestartet, std::vector<std::string>{"status_abfragen"});
    EXPECT_EQ(app.daten, a.gelesen);
    EXPECT_TRUE(app.verbinden_beim_start);
    EXPECT_EQ(app.seite, Seite::Start);
    EXPECT_FALSE(app.logo); // no texture loader: no logo
    EXPECT_FALSE(app.beschaeftigt || app.fehlertext || app.update || app.update_status);
    EXPECT_FALSE(app.geraeteliste || app.seitenwechsel || app.letzte_messung);
    EXPECT_EQ(app.emblem.farbe, (Farbe{0xFF, 0x21, 0x37, 255}));
    EXPECT_EQ(app.emblem.zustand, 0);
    ASSERT_TRUE(app.status_spiegel);
    // The mirror exists from the start but yields nothing until a poll writes to it, and the
    // recorded job never does.
    EXPECT_FALSE(status_spiegel_lesen(app.status_spiegel));
}

TEST(AppErstellen, LogoWirdTextur) {
    AppAufbau a;
    App& app = a.erstellen();
    ASSERT_TRUE(app.logo);
    // The loader in erstellen() returns the handle 7 without uploading anything. The test compares
    // the value and nothing dereferences it.
    EXPECT_EQ(*app.logo, reinterpret_cast<ImTextureID>(std::intptr_t(7)));
}

// A job that has never run is due in the first frame. After that the elapsed time must exceed the
// period: at exactly 60 s the latency job still counts 1, and one nanosecond later it counts 2.
TEST(AppBild, ZeitgeberStartenErstNachMehrAlsIhremAbstand) {
    struct Fall {
        const char* job;
        std::chrono::seconds abstand;
    };
    for (const Fall& f : {Fall{"update_pruefen", 21600s}, Fall{"latenzen_messen", 60s}}) {
        SCOPED_TRACE(f.job);
        AppAufbau a;
        a.gelesen = angemeldet();
        a.erstellen();
        a.bild();
        EXPECT_EQ(anzahl(a.gestartet, f.job), 1);
        a.jetzt += f.abstand; // exactly the period: not yet
        a.bild();
        EXPECT_EQ(anzahl(a.gestartet, f.job), 1);
        a.jetzt += 1ns;
        a.bild();
        EXPECT_EQ(anzahl(a.gestartet, f.job), 2);
    }
}

// A set update_status holds the check back, although 30000 s is well past its period of 21600 s.
// The time of the last check stays empty too, so a suppressed check does not count as one that
// ran.
TEST(AppBild, KeineUpdatepruefungWaehrendInstallation) {
    AppAufbau a;
    a.erstellen();
    a.app->update_status = "Lade das Update herunter …";
    a.bild();
    a.jetzt += 30000s;
    a.bild();
    EXPECT_EQ(anzahl(a.gestartet, "update_pruefen"), 0);
    EXPECT_FALSE(a.app->letzte_update_pruefung);
}

// Measuring needs a token, a non-empty server list and one of two pages. Each row without a
// measurement breaks just one of these conditions.
TEST(AppBild, LatenzmessungNurAngemeldetAufStartOderStandortwahl) {
    struct Fall {
        const char* name;
        bool angemeldet;
        Seite seite;
        bool mit_servern;
        bool misst;
    };
    for (const Fall& f : {Fall{"abgemeldet", false, Seite::Start, true, false},
                          Fall{"Start", true, Seite::Start, true, true},
                          Fall{"Standortwahl", true, Seite::Standortwahl, true, true},
                          Fall{"Einstellungen", true, Seite::Einstellungen, true, false},
                          Fall{"Update", true, Seite::Update, true, false},
                          Fall{"leere Liste", true, Seite::Start, false, false}}) {
        SCOPED_TRACE(f.name);
        AppAufbau a;
        a.gelesen = angemeldet();
        if (!f.angemeldet) a.gelesen.refresh_token.reset();
        if (!f.mit_servern) a.gelesen.server.clear();
        a.erstellen();
        a.app->seite = f.seite;
        a.bild();
        EXPECT_EQ(anzahl(a.gestartet, "latenzen_messen"), f.misst ? 1 : 0);
        // The time is noted only when a job really starts. A frame with an empty list must not use
        // up the waiting period.
        EXPECT_EQ(a.app->letzte_messung.has_value(), f.misst);
        // The update check does not depend on sign-in or page: the first frame starts it.
        EXPECT_EQ(anzahl(a.gestartet, "update_pruefen"), 1);
    }
}

TEST(AppBild, LatenzzieleSindIdUndHostteil) {
    AppAufbau a;
    a.gelesen = angemeldet();
    a.erstellen();
    a.bild();
    ASSERT_EQ(a.messziele.size(), 1u);
    // The port is cut off and an endpoint without one stays whole. Both servers travel in a single
    // job, in list order.
    EXPECT_EQ(a.messziele[0], (Messziele{{"a", "203.0.113.7"}, {"b", "ohne-port.example"}}));
    EXPECT_EQ(host_teil("[2001:db8::1]:51820"), "[2001");
}

TEST(AppBild, UhrRueckwaertsZaehltAlsNull) {
    AppAufbau a;
    a.gelesen = angemeldet();
    a.erstellen();
    a.bild();
    // The step back is larger than both periods, so taking the absolute difference would start
    // both jobs a second time.
    a.jetzt -= 100000s;
    a.bild();
    EXPECT_EQ(anzahl(a.gestartet, "latenzen_messen"), 1);
    EXPECT_EQ(anzahl(a.gestartet, "update_pruefen"), 1);
}

// One frame empties the whole queue in sending order. Fertig ends the busy state but leaves the
// error that arrived just before it, so the user can still read why the job failed.
TEST(AppNachrichten, DreiWartendeImSelbenBildInReihenfolgeEinmalGespeichert) {
    AppAufbau a;
    App& app = a.erstellen();
    app.beschaeftigt = "Verbinde …";
    Daten neu = angemeldet();
    a.senden(Nachricht::Daten{neu});
    a.senden(Nachricht::Fehler{"Kein Server verfügbar"});
    a.senden(Nachricht::Fertig{});
    a.bild();
    EXPECT_EQ(app.daten.server, neu.server);
    EXPECT_EQ(app.fehlertext, "Kein Server verfügbar");
    EXPECT_FALSE(app.beschaeftigt);
    // Of the three messages only Daten writes the account file.
    ASSERT_EQ(a.gespeichert.size(), 1u);
    EXPECT_EQ(a.gespeichert[0], app.daten);
}

TEST(AppNachrichten, NachrichtAusAnderemFadenKommtImNaechstenBildAn) {
    AppAufbau a;
    App& app = a.erstellen();
    Sender s = app.sender;
    // The thread holds its own copy of the sender and never touches the App. join() ensures that
    // the message is queued before the frame is drawn.
    std::thread([s] { s.senden(Nachricht::Fehler{"Dienst nicht erreichbar"}); }).join();
    a.bild();
    EXPECT_EQ(app.fehlertext, "Dienst nicht erreichbar");
}

// The second message wins in full: its missing name clears "Erika" instead of leaving the old name
// beside the new token.
TEST(AppNachrichten, AngemeldetSetztTokenUndNameUndSpeichert) {
    AppAufbau a;
    App& app = a.erstellen();
    a.senden(Nachricht::Angemeldet{"neu", "Erika"});
    a.senden(Nachricht::Angemeldet{"neuer", std::nullopt});
    a.bild();
    EXPECT_EQ(app.daten.refresh_token, "neuer");
    EXPECT_FALSE(app.daten.name);
    // Each sign-in is saved as it is handled, not once per frame, so the first write still holds
    // the name.
    ASSERT_EQ(a.gespeichert.size(), 2u);
    EXPECT_EQ(a.gespeichert[0].name, "Erika");
}

// A job works on a copy of the data, which can be out of date when it returns. Servers and device
// are taken from the message, but the chosen server and the two options stay as the App has them;
// otherwise a finishing job would undo what the user picked meanwhile.
TEST(AppNachrichten, DatenBehaeltDieWahlDesNutzersWaehrendDesJobs) {
    AppAufbau a;
    a.gelesen = angemeldet();
    App& app = a.erstellen();
    Daten schnappschuss = app.daten; // the job's copy at its start
    app.daten.server_id = "b";       // chosen while the job ran
    app.daten.lan_erlauben = false;
    app.daten.beim_start_verbinden = true;
    schnappschuss.server.push_back(server("c", "198.51.100.4:51820"));
    schnappschuss.geraet = Geraet{"g1", "Laptop", "k", "p", "10.0.0.2", ""};
    a.senden(Nachricht::Daten{schnappschuss});
    a.bild();
    EXPECT_EQ(app.daten.server.size(), 3u);
    EXPECT_TRUE(app.daten.geraet);
    EXPECT_EQ(app.daten.server_id, "b");
    EXPECT_FALSE(app.daten.lan_erlauben);
    EXPECT_TRUE(app.daten.beim_start_verbinden);
    // The merged data is written, not the job's copy, so file and memory agree.
    EXPECT_EQ(a.gespeichert.back(), app.daten);
}

// A check that finds nothing withdraws an earlier offer, except while update_status is set: the
// installation in progress still needs the offer. A status message without text ends that state.
TEST(AppNachrichten, UpdateVerfuegbarOhneAngebot) {
    UpdateAngebot angebot;
    angebot.manifest.version = "0.3.0";
    {
        AppAufbau a;
        App& app = a.erstellen();
        a.senden(Nachricht::UpdateVerfuegbar{angebot});
        a.bild();
        EXPECT_TRUE(app.update);
        a.senden(Nachricht::UpdateVerfuegbar{std::nullopt});
        a.bild();
        EXPECT_FALSE(app.update);
    }
    {
        AppAufbau a;
        App& app = a.erstellen();
        app.update = angebot;
        app.update_status = "Starte die Installation …";
        a.senden(Nachricht::UpdateVerfuegbar{std::nullopt});
        a.bild();
        EXPECT_EQ(app.update, angebot);
        a.senden(Nachricht::UpdateStatus{std::nullopt});
        a.bild();
        EXPECT_FALSE(app.update_status);
    }
}

// Results are merged by id: "a" is added, "b" loses its old value and "c" is kept because the
// message does not name it. A failed measurement stays in the map as an empty entry and raises no
// error text.
TEST(AppNachrichten, LatenzenErsetzenNurDieGenanntenIds) {
    AppAufbau a;
    App& app = a.erstellen();
    app.latenzen = {{"b", Messung{1, 0}}, {"c", Messung{3, 0}}};
    a.senden(Nachricht::Latenzen{{{"a", Messung{10, 0}}, {"b", std::nullopt}}});
    a.bild();
    Latenzkarte erwartet{{"a", Messung{10, 0}}, {"b", std::nullopt}, {"c", Messung{3, 0}}};
    EXPECT_EQ(app.latenzen, erwartet);
    EXPECT_FALSE(app.fehlertext);
}

// Signing out resets the data to its defaults apart from the two options, so token, name, servers
// and chosen server all go. The device list is dropped as well, and the page returns to Start
// without a slide.
TEST(AppNachrichten, AbgemeldetBehaeltNurDieOptionen) {
    AppAufbau a;
    a.gelesen = angemeldet();
    a.gelesen.lan_erlauben = false;
    a.gelesen.beim_start_verbinden = true;
    a.gelesen.server_id = "a";
    a.gelesen.name = "Erika";
    App& app = a.erstellen();
    app.geraeteliste = std::vector<GeraetInfo>{};
    app.seite = Seite::Einstellungen;
    a.senden(Nachricht::Abgemeldet{});
    a.bild();
    Daten erwartet;
    erwartet.lan_erlauben = false;
    erwartet.beim_start_verbinden = true;
    EXPECT_EQ(app.daten, erwartet);
    EXPECT_EQ(a.gespeichert.back(), erwartet);
    EXPECT_FALSE(app.geraeteliste);
    EXPECT_EQ(app.seite, Seite::Start);
    EXPECT_FALSE(app.seitenwechsel);
}

// Both actions set the busy text and clear the old error before any frame is drawn. The job
// receives the complete data as it stands at the call.
TEST(AppAktionen, VerbindenUndTrennen) {
    AppAufbau a;
    a.gelesen = angemeldet();
    App& app = a.erstellen();
    app.fehlertext = "alt";
    app.verbinden();
    EXPECT_EQ(app.beschaeftigt, "Verbinde …");
    EXPECT_FALSE(app.fehlertext);
    ASSERT_EQ(a.verbinden_mit.size(), 1u);
    EXPECT_EQ(a.verbinden_mit[0], a.gelesen);

    app.fehlertext = "alt";
    // No Fertig has arrived, so the App is still busy connecting here; trennen() starts its job
    // all the same and replaces the text.
    app.trennen();
    EXPECT_EQ(app.beschaeftigt, "Trenne …");
    EXPECT_FALSE(app.fehlertext);
    EXPECT_EQ(anzahl(a.gestartet, "trennen_anfordern"), 1);
}

TEST(AppAktionen, SeitenwechselStartetGleitenZurBildzeit) {
    AppAufbau a;
    App& app = a.erstellen();
    // A frame is drawn first so that the App has a frame time. The clock then stands still, which
    // lets the start of the slide be compared with jetzt exactly.
    a.bild();
    app.seite_wechseln(Seite::Einstellungen, 1.0f);
    ASSERT_TRUE(app.seitenwechsel);
    EXPECT_EQ(app.seitenwechsel->seit, a.jetzt);
    EXPECT_EQ(app.seitenwechsel->richtung, 1.0f);
    EXPECT_EQ(app.seite, Seite::Einstellungen);
}

TEST(AppPanels, ObenUndMitteTeilenDasFenster) {
    AppAufbau a;
    a.erstellen();
    a.bild();
    a.bild(); // the top panel's height follows its content from the second frame
    ImGuiWindow* oben = ImGui::FindWindowByName("##oben");
    ImGuiWindow* mitte = ImGui::FindWindowByName("##mitte");
    ASSERT_TRUE(oben && mitte);
    EXPECT_EQ(oben->Pos.x, 0);
    EXPECT_EQ(oben->Pos.y, 0);
    EXPECT_EQ(oben->Size.x, 400);
    EXPECT_GT(oben->Size.y, 24); // 12 above and below the word mark
    EXPECT_EQ(oben->WindowPadding.x, 16);
    EXPECT_EQ(oben->WindowPadding.y, 12);
    // The middle panel begins where the top one ends and reaches down to 800, so the two leave no
    // gap and do not overlap however tall the top grows.
    EXPECT_EQ(mitte->Pos.y, oben->Size.y);
    EXPECT_EQ(mitte->Pos.y + mitte->Size.y, 800);
    EXPECT_EQ(mitte->WindowPadding.x, 18);
    EXPECT_EQ(mitte->WindowPadding.y, 12);
}
