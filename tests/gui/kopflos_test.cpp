/*
 * Tests the headless frames themselves on a window with two buttons, the first of which counts its
 * clicks. Each test draws one frame to record the labels, then clicks by label and checks the
 * counter. The last one attaches the loop's pacing with a clock that stands still, so a further
 * frame can only come from input or a request.
 */
#include "gui/klickziele.hpp"
#include "gui/kopflos.hpp"

#include <gtest/gtest.h>

namespace {
struct Knoepfe {
    bool aktiv = true;
    int geklickt = 0;
    void operator()() {
        ImGui::Begin("probe");
        if (!aktiv) ImGui::BeginDisabled();
        if (ImGui::Button("Verbinden")) ++geklickt;
        // Recorded inside the disabled block, so the entry can carry the button's inactive state.
        klickziel_merken("Verbinden");
        if (!aktiv) ImGui::EndDisabled();
        ImGui::Button("Anderer");
        klickziel_merken("Anderer");
        ImGui::End();
    }
};
} // namespace

TEST(Kopflos, KlickAufEinenKnopfNachSeinemText) {
    Kopflos k;
    Knoepfe kn;
    auto bild = [&] { kn(); };
    k.bild(bild);
    ASSERT_EQ(k.ziele().liste.size(), 2u);
    EXPECT_TRUE(k.klicken("Verbinden", bild));
    EXPECT_EQ(kn.geklickt, 1);
    EXPECT_TRUE(k.klicken("Anderer", bild));
    EXPECT_EQ(kn.geklickt, 1);
    EXPECT_FALSE(k.klicken("Gibt es nicht", bild));
}

TEST(Kopflos, AbgeschalteterKnopfIstAlsInaktivVermerktUndKlicktNicht) {
    Kopflos k;
    Knoepfe kn{.aktiv = false};
    auto bild = [&] { kn(); };
    k.bild(bild);
    ASSERT_TRUE(k.ziele().finden("Verbinden"));
    EXPECT_FALSE(k.ziele().finden("Verbinden")->aktiv);
    EXPECT_TRUE(k.ziele().finden("Anderer")->aktiv);
    // The result is ignored: a disabled item is still found, and the counter alone shows whether
    // the click took effect.
    k.klicken("Verbinden", bild);
    EXPECT_EQ(kn.geklickt, 0);
}

TEST(Kopflos, SchnellerKlickKommtImFolgebildDerEingabeAn) {
    Kopflos k;
    Knoepfe kn;
    auto bild = [&] { kn(); };
    Zeichenplan::Uhr::time_point jetzt{};
    auto plan = std::make_shared<Zeichenplan>(nullptr, [&] { return jetzt; });
    k.schleife_nachbilden(plan, [&] { return jetzt; });
    k.bild(bild);
    EXPECT_TRUE(k.schnell_klicken("Verbinden", bild));
    EXPECT_EQ(kn.geklickt, 1);
    // The releasing frame was no input frame and nothing asked for another: the loop sleeps.
    EXPECT_FALSE(k.naechstes_bild(bild));
    // An explicit request makes a frame due although the clock has not moved.
    plan->neu_zeichnen();
    EXPECT_TRUE(k.naechstes_bild(bild));
}
