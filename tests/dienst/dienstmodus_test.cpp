#include "attrappen/simwelt.hpp"
#include "dienst/dienstmodus.hpp"
#include "plattform/netz.hpp"
#include "skript.hpp"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>

TEST(Dienstmodus, Steuerbefehle) {
    Stoppsignal signal;
    struct Fall {
        unsigned long befehl;
        unsigned long code;
        bool stoppt;
    };
    const Fall faelle[] = {{1, 0, true},    {5, 0, true},    {4, 0, false},
                           {2, 120, false}, {3, 120, false}, {0x40, 120, false}};
    for (const auto& f : faelle) {
        EXPECT_EQ(steuerbefehl_behandeln(f.befehl, 0, nullptr, &signal), f.code) << f.befehl;
        if (f.stoppt) signal.warten(); // returns at once: the message is there
    }
    // A second stop while the first is handled is answered and waits in the channel.
    EXPECT_EQ(steuerbefehl_behandeln(1, 0, nullptr, &signal), 0u);
    EXPECT_EQ(steuerbefehl_behandeln(1, 0, nullptr, &signal), 0u);
    EXPECT_EQ(signal.warten(), 0u);
    EXPECT_EQ(signal.warten(), 0u);
}

TEST(Dienstmodus, Dienstname) {
    EXPECT_EQ(dienstname_utf16(), u"VeltoVPN");
}

TEST(Dienstmodus, BelegterPortGibtDenFehlerZurueck) {
    auto belegt = plattform::tcp_lauschen("127.0.0.1", 0, 1);
    ASSERT_TRUE(belegt.ok());
    Einstellungen e = Einstellungen::vom_build();
    e.dienst_port = *plattform::lokaler_port(belegt->get());

    auto skript = std::make_shared<Skript>();
    auto r = ipc_server(neue_dienstlage(skript), e);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.fehler().rfind("Port: ", 0), 0u) << r.fehler();
    EXPECT_NE(r.fehler().find("(os error 98)"), std::string::npos) << r.fehler();
    // The left-over tunnel was removed first (the monitor thread started then runs on, idle).
    EXPECT_EQ(skript->protokoll.front(), "abbauen");
}

// In service mode the listener thread ends the service with the bind error as its exit code,
// and never reports it as running.
TEST(Dienstmodus, ListenerOhnePortBeendetDenDienstMitDemFehlercode) {
    auto belegt = plattform::tcp_lauschen("127.0.0.1", 0, 1);
    ASSERT_TRUE(belegt.ok());
    Einstellungen e = Einstellungen::vom_build();
    e.dienst_port = *plattform::lokaler_port(belegt->get());

    Stoppsignal signal;
    std::atomic<bool> gemeldet{false};
    ipc_thread(
        neue_dienstlage(std::make_shared<Skript>()), [&] { gemeldet = true; }, signal, e);
    EXPECT_EQ(signal.warten(), 98u); // EADDRINUSE
    EXPECT_FALSE(gemeldet);
}

TEST(Dienstmodus, ListenerMeldetSichErstMitDemPort) {
    Einstellungen e = Einstellungen::vom_build();
    e.dienst_port = 0; // a free one
    auto gemeldet = std::make_shared<std::promise<void>>();
    auto signal = std::make_shared<Stoppsignal>();
    // It serves for the rest of the test program, as the service would until stopped.
    std::thread([e, gemeldet, signal] {
        ipc_thread(
            neue_dienstlage(std::make_shared<Skript>()), [gemeldet] { gemeldet->set_value(); },
            *signal, e);
    }).detach();
    gemeldet->get_future().wait();
}

TEST(Dienstmodus, StoppcodeAusDemSystemtext) {
    const std::pair<const char*, std::uint32_t> faelle[] = {
        {"Port: Address already in use (os error 98)", 98},
        {"Port: Normalerweise darf jede Socketadresse nur jeweils einmal verwendet werden. "
         "(os error 10048)",
         10048},
        {"Port: Name or service not known", 1066},
        {"Port: x (os error )", 1066},
        {"Port: x (os error 0)", 1066},
        {"Port: x (os error 12a)", 1066},
        {"Port: x (os error 99999999999)", 1066},
        {"Port: x (os error 5) danach", 1066},
        {"", 1066},
    };
    for (const auto& [text, code] : faelle)
        EXPECT_EQ(stoppcode(text), code) << text;
}

TEST(Dienstmodus, SteuerungFragtScExe) {
    Simwelt welt;
    auto steuerung = echte_tunnelsteuerung();
    EXPECT_FALSE(steuerung->dienst_laeuft()); // not installed: sc.exe reports error 1060
    datei_setzen(welt.sim() / "installiert", "VeltoVPN");
    EXPECT_TRUE(steuerung->dienst_laeuft());
    welt.schalter("zustand", "START_PENDING");
    EXPECT_TRUE(steuerung->dienst_laeuft());
    welt.schalter("zustand", "STOPPED");
    EXPECT_FALSE(steuerung->dienst_laeuft());
    welt.schalter("zustand", std::nullopt);
    welt.schalter("sc.fehler", "");
    EXPECT_FALSE(steuerung->dienst_laeuft());
    welt.env.setzen("PATH", "/nirgends"); // sc.exe cannot be started
    EXPECT_FALSE(steuerung->dienst_laeuft());
    EXPECT_EQ(welt.aufrufe().front(), "sc\tquery\tAmneziaWGTunnel$VeltoVPN");
}
