/*
 * Draws single controls in a small ImGui window without a display and operates them with a
 * simulated pointer. Each test passes its drawing as a lambda that runs once per frame. A first
 * frame has to be drawn before a control can be looked up, since its position is recorded while
 * drawing.
 */
#include "gui/bedienelemente.hpp"
#include "gui/kopflos.hpp"
#include "gui/stil.hpp"

#include <gtest/gtest.h>

namespace {
// Whether any outline in the current draw data uses this colour.
bool farbe_gezeichnet(Farbe farbe) {
    // The match is exact, alpha included, and covers only the frame drawn last.
    ImU32 gesucht = IM_COL32(farbe.r, farbe.g, farbe.b, farbe.a);
    ImDrawData* d = ImGui::GetDrawData();
    for (int i = 0; i < d->CmdListsCount; ++i)
        for (const ImDrawVert& v : d->CmdLists[i]->VtxBuffer)
            if (v.col == gesucht) return true;
    return false;
}
} // namespace

TEST(Bedienelemente, KnopfHatInteraktiveHoeheUndWirdGefunden) {
    Kopflos k;
    int klicks = 0;
    auto bild = [&] {
        ImGui::Begin("probe");
        // ImGui uses the part after ## for the id and does not show it, so the lookup below takes
        // the visible text alone.
        if (knopf("Dienst einrichten##dienst")) ++klicks;
        ImGui::End();
    };
    k.bild(bild);
    const Klickziel* z = k.ziele().finden("Dienst einrichten");
    ASSERT_TRUE(z);
    EXPECT_FLOAT_EQ(z->max.y - z->min.y, thema::INTERAKTIV_HOEHE);
    EXPECT_TRUE(k.klicken("Dienst einrichten", bild));
    EXPECT_EQ(klicks, 1);
}

TEST(Bedienelemente, GedrueckterKnopfZeigtDenAkzentAlsRand) {
    Kopflos k;
    bool gedrueckt_gesehen = false, in_ruhe_akzent = true;
    auto bild = [&] {
        ImGui::Begin("probe");
        knopf("Trennen");
        ImGui::End();
    };
    k.bild(bild);
    k.bild(bild);
    // Checked at rest first; otherwise an accent that is always drawn would pass as a reaction to
    // the press.
    in_ruhe_akzent = farbe_gezeichnet(thema::GEDRUECKT.rand);
    // Press and hold: the frame in which the button is active draws the accent border.
    const Klickziel* z = k.ziele().finden("Trennen");
    ASSERT_TRUE(z);
    ImVec2 mitte((z->min.x + z->max.x) / 2, (z->min.y + z->max.y) / 2);
    // The pointer rests on the button for one frame before it goes down, so that the press meets a
    // button already hovered.
    k.zeiger(mitte, false);
    k.bild(bild);
    k.zeiger(mitte, true);
    k.bild(bild);
    k.bild(bild);
    gedrueckt_gesehen = farbe_gezeichnet(thema::GEDRUECKT.rand);
    EXPECT_FALSE(in_ruhe_akzent);
    EXPECT_TRUE(gedrueckt_gesehen);
}

TEST(Bedienelemente, HaekchenSchaltetUm) {
    Kopflos k;
    bool lan = true;
    int geaendert = 0;
    auto bild = [&] {
        ImGui::Begin("probe");
        if (haekchen("Lokales Netz erlauben", &lan)) ++geaendert;
        ImGui::End();
    };
    k.bild(bild);
    ASSERT_TRUE(k.klicken("Lokales Netz erlauben", bild));
    EXPECT_FALSE(lan);
    EXPECT_EQ(geaendert, 1);
}
