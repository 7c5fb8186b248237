/*
 * Pins the exact JSON of an otherwise empty status and of a status request, and checks that a
 * command is still found behind an unknown key.
 */
#include "datensaetze/anfrage.hpp"
#include "datensaetze/status.hpp"

#include <gtest/gtest.h>

TEST(Status, LeererStatusHatDieFesteForm) {
    Status s;
    s.version = "0.2.5";
    EXPECT_EQ(status_schreiben(s),
              R"({"zustand":"getrennt","fehler":null,"handshake_vor_s":null,"empfangen":0,)"
              R"("gesendet":0,"endpoint":null,"version":"0.2.5","messung":[]})");
}

TEST(Anfrage, StatusAnfrage) {
    EXPECT_EQ(anfrage_schreiben(Anfrage{Anfrage::Status{}}), R"({"befehl":"status"})");
    auto a = anfrage_lesen(R"({"x":1,"befehl":"trennen"})");
    ASSERT_TRUE(a);
    EXPECT_TRUE(std::holds_alternative<Anfrage::Trennen>(a->befehl));
}
