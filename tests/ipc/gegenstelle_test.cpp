// The window's judgement of the listener it reached, on made-up tables.
#include "ipc/gegenstelle.hpp"

#include <gtest/gtest.h>

namespace {

using plattform::Endpunkt4;
using plattform::Lauschsocket;

constexpr std::uint32_t LOOPBACK = 0x7F000001;
constexpr std::uint32_t UEBERALL = 0;
const Endpunkt4 DIENST{LOOPBACK, 47391};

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
