// The window against a stranger's listener on the service's port: the stranger's claim of
// protection never reaches the page, which shows the service as not running.
#include "attrappen/fremder_lauscher.hpp"
#include "gui/seite_aufbau.hpp"
#include "jobs/status_abfrage.hpp"

namespace {
struct FremderDienst : SeitenAufbau {};
} // namespace

TEST_F(FremderDienst, StartseiteZeigtDenDienstAlsNichtLaufend) {
    FremderLauscher fremd;
    if (!fremd.bereit()) GTEST_SKIP() << "braucht root, um als nobody zu lauschen";
    Einstellungen e;
    e.dienst_port = fremd.port();
    App& app = erstellen({testserver("a", "DE")});
    status_einmal_abfragen(app.status_spiegel, nullptr, e);
    bild();
    EXPECT_TRUE(zeigt("VeltoVPN-Dienst läuft nicht"));
    EXPECT_FALSE(zeigt("GESCHÜTZT"));
    EXPECT_FALSE(zeigt("203.0.113.66:51820"));
    EXPECT_EQ(fremd.naechste_verbindung(), 0L);
}
