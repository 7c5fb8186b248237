// The disconnect job against a stand-in service, run as its starter runs it (mit_fertig).
#include "jobs/trennen.hpp"
#include "kanal/fertig_meldung.hpp"
#include "konto/jobwelt.hpp"

#include <gtest/gtest.h>

namespace {

using jobtest::Dienstaufbau;
using Namen = std::vector<std::string>;

TEST(Trennen, ErfolgUndDienstAus) {
    Dienstaufbau a;
    mit_fertig(a.protokoll.sender, [&] { trennen_anfordern(a.protokoll.sender, a.e); });
    EXPECT_EQ(a.protokoll.namen(), (Namen{"dienst:trennen", "Fertig"}));

    Dienstaufbau b;
    mit_fertig(b.protokoll.sender,
               [&] { trennen_anfordern(b.protokoll.sender, jobtest::ohne_dienst()); });
    EXPECT_EQ(b.protokoll.namen(), (Namen{"Fehler:Dienst nicht erreichbar", "Fertig"}));

    // A service that closes without an answer.
    Dienstaufbau c;
    c.dienst.antwort_setzen(std::nullopt);
    mit_fertig(c.protokoll.sender, [&] { trennen_anfordern(c.protokoll.sender, c.e); });
    EXPECT_EQ(c.protokoll.namen(),
              (Namen{"dienst:trennen", "Fehler:Ungültige Antwort vom Dienst", "Fertig"}));
}

} // namespace
