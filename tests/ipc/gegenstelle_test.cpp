// The window's judgement of the listener it reached and of the other end of its connection, on
// made-up tables.
#include "ipc/gegenstelle.hpp"

#include <gtest/gtest.h>

namespace {

using plattform::Endpunkt4;
using plattform::Lauschsocket;
using plattform::Verbindungseintrag;

constexpr std::uint32_t LOOPBACK = 0x7F000001;
constexpr std::uint32_t UEBERALL = 0;
const Endpunkt4 DIENST{LOOPBACK, 47391};
const Endpunkt4 FENSTER{LOOPBACK, 51000}; // the window's own end of its connection

} // namespace

TEST(Gegenstelle, NurDerLauscherDesDienstesIstVertraut) {
    struct Fall {
        const char* name;
        std::vector<Lauschsocket> tabelle;
        std::vector<std::uint64_t> vertraut; // on Windows the service's process, when it runs
        bool erwartet;
    };
    const Fall faelle[] = {
        {"dienst", {{{LOOPBACK, 135}, 900}, {DIENST, 4242}}, {4242}, true},
        {"anderer_besitzer", {{DIENST, 31337}}, {4242}, false},
        {"dienst_gestoppt", {{DIENST, 4242}}, {}, false},
        {"niemand_lauscht", {{{LOOPBACK, 47392}, 4242}}, {4242}, false},
        {"nur_ueberall", {{{UEBERALL, 47391}, 31337}}, {4242}, false},
        {"dienst_und_daneben_ueberall", {{{UEBERALL, 47391}, 31337}, {DIENST, 4242}}, {4242}, true},
        {"andere_adresse", {{{0x7F000002, 47391}, 4242}}, {4242}, false},
        {"zwei_am_ort_einer_fremd", {{DIENST, 4242}, {DIENST, 31337}}, {4242}, false},
        {"root_oder_benutzer", {{DIENST, 1000}}, {0, 1000}, true},
        {"root", {{DIENST, 0}}, {0, 1000}, true},
        {"nobody", {{DIENST, 65534}}, {0, 1000}, false},
        {"leere_tabelle", {}, {4242}, false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(lauscher_vertraut(f.tabelle, DIENST, f.vertraut), f.erwartet) << f.name;
}

TEST(Gegenstelle, NurDieVerbindungDesDienstesIstVertraut) {
    struct Fall {
        const char* name;
        std::vector<Verbindungseintrag> tabelle;
        std::vector<std::uint64_t> vertraut;
        bool erwartet;
    };
    const Fall faelle[] = {
        {"dienst", {{DIENST, FENSTER, 4242}}, {4242}, true},
        // Accepted by a stranger, who then handed the port to the service's listener.
        {"fremd_angenommen", {{DIENST, FENSTER, 31337}}, {4242}, false},
        {"dienst_gestoppt", {{DIENST, FENSTER, 4242}}, {}, false},
        {"keine_verbindung", {}, {4242}, false},
        // The window's own end is no answer about the other one.
        {"nur_das_eigene_ende", {{FENSTER, DIENST, 4242}}, {4242}, false},
        {"anderes_fenster", {{DIENST, {LOOPBACK, 51001}, 4242}}, {4242}, false},
        {"anderer_port", {{{LOOPBACK, 47392}, FENSTER, 4242}}, {4242}, false},
        {"eigenes_und_dienst",
         {{FENSTER, DIENST, 31337},
          {{LOOPBACK, 47391}, {LOOPBACK, 51001}, 31337},
          {DIENST, FENSTER, 4242}},
         {4242},
         true},
        {"zwei_eintraege_einer_fremd",
         {{DIENST, FENSTER, 4242}, {DIENST, FENSTER, 31337}},
         {4242},
         false},
        {"root", {{DIENST, FENSTER, 0}}, {0, 1000}, true},
        {"nobody", {{DIENST, FENSTER, 65534}}, {0, 1000}, false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(verbindung_vertraut(f.tabelle, DIENST, FENSTER, f.vertraut), f.erwartet)
            << f.name;
}
