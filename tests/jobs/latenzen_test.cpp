// The latency job against a stand-in service.
#include "jobs/latenzen.hpp"
#include "konto/jobwelt.hpp"

#include <gtest/gtest.h>

namespace {

using jobtest::Dienstaufbau;
using Namen = std::vector<std::string>;

// Builds an answer whose entries stand for the targets by position; nullopt is a target without a
// result.
Status mit_messung(std::vector<std::optional<Messung>> m) {
    Status s;
    s.messung = std::move(m);
    return s;
}

TEST(Latenzen, AntwortWirdDenServernZugeordnet) {
    Dienstaufbau a;
    a.dienst.antwort_setzen(mit_messung({Messung{12, 0}, std::nullopt, Messung{80, 25}}));
    latenzen_messen(a.protokoll.sender, {{"fra", "fra.example"}, {"ams", "1.2.3.4"}, {"vie", "v"}},
                    a.kontext, a.e);
    EXPECT_EQ(a.protokoll.namen(), (Namen{"dienst:messen", "Latenzen"}));
    auto anfragen = a.protokoll.anfragen();
    // The targets leave in server order, the only link between a result and its server.
    EXPECT_EQ(std::get<Anfrage::Messen>(anfragen.at(0).befehl).ziele,
              (std::vector<std::string>{"fra.example", "1.2.3.4", "v"}));
    auto n = a.protokoll.nachrichten();
    const auto& werte = std::get<Nachricht::Latenzen>(n.at(0).inhalt).werte;
    // The second entry is empty, so ams is expected as a key without a value, not as a missing
    // key.
    std::map<std::string, std::optional<Messung>> erwartet{
        {"fra", Messung{12, 0}}, {"ams", std::nullopt}, {"vie", Messung{80, 25}}};
    EXPECT_EQ(werte, erwartet);
    EXPECT_EQ(a.kontext->sofort, 1);
}

TEST(Latenzen, UnpassendeAntwortenBleibenStumm) {
    // For two targets these give one, three and no results; an answer of the wrong length is
    // dropped whole, not matched as far as it goes.
    const std::vector<std::optional<Messung>> antworten[] = {
        {Messung{12, 0}},                              // one fewer than targets
        {Messung{1, 0}, Messung{2, 0}, Messung{3, 0}}, // one more
        {},
    };
    for (const auto& m : antworten) {
        // A new set-up per case starts the log and the redraw count from nothing.
        Dienstaufbau a;
        a.dienst.antwort_setzen(mit_messung(m));
        latenzen_messen(a.protokoll.sender, {{"fra", "f"}, {"ams", "a"}}, a.kontext, a.e);
        EXPECT_EQ(a.protokoll.namen(), (Namen{"dienst:messen"}));
        EXPECT_EQ(a.kontext->sofort, 0);
    }
    Dienstaufbau b;
    latenzen_messen(b.protokoll.sender, {{"fra", "f"}}, b.kontext, jobtest::ohne_dienst());
    // With no service reached, the log stays empty: no request, no error message.
    EXPECT_EQ(b.protokoll.namen(), Namen{});
}

} // namespace
