// A job's body and its Nachricht::Fertig: it follows the body's messages however the body is
// left, and comes before what the body hands back is dropped.
#include "kanal/fertig_meldung.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Namen = std::vector<std::string>;

std::string name(const Nachricht& n) {
    if (auto* f = std::get_if<Nachricht::Fehler>(&n.inhalt)) return "Fehler:" + f->text;
    if (std::holds_alternative<Nachricht::Fertig>(n.inhalt)) return "Fertig";
    return "andere";
}

Namen alle(Empfaenger& e) {
    Namen aus;
    while (auto n = e.empfangen())
        aus.push_back(name(*n));
    return aus;
}

// Handed back by a body: notes what had come by the time it is dropped.
class Zeuge {
  public:
    Zeuge(Empfaenger& e, Namen& gesehen) : e_(&e), gesehen_(&gesehen) {}
    Zeuge(Zeuge&& o) noexcept
        : e_(std::exchange(o.e_, nullptr)), gesehen_(std::exchange(o.gesehen_, nullptr)) {}
    Zeuge(const Zeuge&) = delete;
    Zeuge& operator=(const Zeuge&) = delete;
    ~Zeuge() {
        if (e_) *gesehen_ = alle(*e_);
    }

  private:
    Empfaenger* e_;
    Namen* gesehen_;
};

TEST(MitFertig, NachDenNachrichtenDesKoerpers) {
    auto [sender, empfaenger] = kanal();
    mit_fertig(sender, [&] {
        sender.senden(Nachricht::Fehler{"a"});
        sender.senden(Nachricht::Abgemeldet{});
    });
    EXPECT_EQ(alle(empfaenger), (Namen{"Fehler:a", "andere", "Fertig"}));
}

TEST(MitFertig, AuchWennDerKoerperWirft) {
    auto [sender, empfaenger] = kanal();
    EXPECT_THROW(mit_fertig(sender,
                            [&] {
                                sender.senden(Nachricht::Fehler{"a"});
                                throw std::runtime_error("weg");
                            }),
                 std::runtime_error);
    EXPECT_EQ(alle(empfaenger), (Namen{"Fehler:a", "Fertig"}));
}

TEST(MitFertig, WasDerKoerperZurueckgibtLebtBisNachFertig) {
    auto [sender, empfaenger] = kanal();
    Namen gesehen;
    mit_fertig(sender, [&] {
        sender.senden(Nachricht::Fehler{"a"});
        return Zeuge(empfaenger, gesehen);
    });
    EXPECT_EQ(gesehen, (Namen{"Fehler:a", "Fertig"}));
}

} // namespace
