#pragma once
// What both platforms assert of a konto.json that the system will not let us read just now.

#include "konto/konto_datei.hpp"
#include "plattform/plattform.hpp"

#include <gtest/gtest.h>
#include <string>

// konto.json reads with the system's error `code`: the start gives the default Daten, and a save
// (an option changed while signed out) neither replaces the file nor leaves its text in
// konto.neu beside it.
inline void gesperrt_pruefen(int code) {
    const std::string pfad = konto_pfad();
    auto r = plattform::datei_lesen_begrenzt(pfad, KONTO_GRENZE);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.fehler().ends_with("(os error " + std::to_string(code) + ")")) << r.fehler();

    EXPECT_EQ(daten_laden(), Daten{});
    Daten abgemeldet;
    abgemeldet.lan_erlauben = false;
    daten_speichern(abgemeldet);
    auto ordner = plattform::elternordner(pfad);
    ASSERT_TRUE(ordner);
    EXPECT_FALSE(plattform::existiert(plattform::pfad_verbinden(*ordner, "konto.neu")));
}
