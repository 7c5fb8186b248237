/*
 * Compares the window's style and its loaded fonts with fixed expectations. The style tests fill a
 * bare ImGuiStyle and need no context. The font tests that pick a font set up a context first,
 * through Kopflos or by hand, because schrift_waehlen is given no atlas. They then read the chosen
 * ImFont and its source configs to see which file, size and glyphs it was baked from.
 */
#include "gui/eingebettet.hpp"
#include "gui/kopflos.hpp"
#include "gui/schriften.hpp"
#include "gui/stil.hpp"

#include <cstring>
#include <gtest/gtest.h>

namespace {
// Compares bit for bit with no tolerance, so soll must arrive at the very same floats as the
// style.
bool gleich(ImVec4 a, ImVec4 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
// #RRGGBB at an alpha of 0…255 as the toolkit's floats.
ImVec4 soll(std::uint32_t rgb, int alpha = 255) {
    // For 0x0A0D21 the red part is 0x0A = 10, giving 10 / 255 ≈ 0.039; an alpha of 80 gives about
    // 0.314.
    return ImVec4(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                  (rgb & 0xFF) / 255.0f, alpha / 255.0f);
}
} // namespace

TEST(Stil, AbstaendeUndFarben) {
    ImGuiStyle s;
    stil_setzen(s);
    EXPECT_EQ(s.ItemSpacing.x, 8);
    EXPECT_EQ(s.ItemSpacing.y, 8);
    EXPECT_EQ(s.FramePadding.x, 12);
    EXPECT_EQ(s.FramePadding.y, 6);
    EXPECT_EQ(s.FrameRounding, 10);
    EXPECT_EQ(s.WindowRounding, 14);
    EXPECT_TRUE(gleich(s.Colors[ImGuiCol_WindowBg], soll(0x05060D)));
    EXPECT_TRUE(gleich(s.Colors[ImGuiCol_PopupBg], soll(0x0A0D21)));
    EXPECT_TRUE(gleich(s.Colors[ImGuiCol_Text], soll(0xB5BDD3)));
    EXPECT_TRUE(gleich(s.Colors[ImGuiCol_Button], soll(0x10132C)));
    EXPECT_TRUE(gleich(s.Colors[ImGuiCol_ButtonHovered], soll(0x181C3A)));
    EXPECT_TRUE(gleich(s.Colors[ImGuiCol_TextSelectedBg], soll(0xFF2137, 80)));
    EXPECT_TRUE(gleich(s.Colors[ImGuiCol_ScrollbarBg], soll(0x070818)));
    // The accent as the border of a pressed button.
    EXPECT_EQ(thema::GEDRUECKT.rand, farbe_hex(0xFF2137));
}

// Style b is set twice. Values that were scaled or added to instead of assigned would differ from
// a after the second call.
TEST(Stil, ZweimalAngewandtGleich) {
    ImGuiStyle a, b;
    stil_setzen(a);
    stil_setzen(b);
    stil_setzen(b);
    EXPECT_EQ(std::memcmp(a.Colors, b.Colors, sizeof a.Colors), 0);
    EXPECT_EQ(a.ItemSpacing.x, b.ItemSpacing.x);
    EXPECT_EQ(a.FramePadding.y, b.FramePadding.y);
    EXPECT_EQ(a.FrameBorderSize, b.FrameBorderSize);
}

TEST(Schriften, IconSchriftIstDasErwartetePaket) {
    // Pins the embedded file by its size; exchanging the icon font means changing this number too.
    EXPECT_EQ(schrift_phosphor_groesse, 488636u);
    // TrueType files begin with version 1.0.
    EXPECT_EQ(std::memcmp(schrift_phosphor, "\x00\x01\x00\x00", 4), 0);
}

TEST(Schriften, JedeGroesseGebackenMitTextzeichenUndIcons) {
    Kopflos k;
    for (float g : {10.5f, 12.0f, 14.5f, 17.0f, 18.0f, 19.0f, 20.0f, 22.0f, 24.0f}) {
        // Comparing with == is exact here, since 14.5 and the whole numbers have exact float
        // values.
        bool fett_gebacken = g == 14.5f || g == 18.0f || g >= 20.0f; // the strong sizes
        for (Schnitt s : {Schnitt::Normal, Schnitt::Fett}) {
            // A bold request at another size returns the nearest bold font, whose FontSize would
            // not equal g.
            if (s == Schnitt::Fett && !fett_gebacken) continue;
            ImFont* f = schrift_waehlen(g, s);
            SCOPED_TRACE(f->ConfigData->Name);
            EXPECT_FLOAT_EQ(f->FontSize, g);
            // FindGlyphNoFallback returns null for a missing character, where the ordinary lookup
            // would hide the gap behind the fallback glyph.
            for (ImWchar c : {ImWchar(u'ä'), ImWchar(u'Ö'), ImWchar(u'ß'), ImWchar(u'…'),
                              ImWchar(u'–'), ImWchar(u'·'), ImWchar(0xE272), ImWchar(0xE4E0)})
                EXPECT_NE(f->FindGlyphNoFallback(c), nullptr) << std::hex << c;
        }
    }
    // Here the size asked for and the size baked differ: a request for 40 returns the font baked
    // at 45.
    ImFont* schloss = schrift_waehlen(40.0f);
    EXPECT_FLOAT_EQ(schloss->FontSize, 45.0f);
    EXPECT_NE(schloss->FindGlyphNoFallback(0xE308), nullptr);
    EXPECT_NE(schloss->FindGlyphNoFallback(0xE30A), nullptr);
    ImFont* mono = schrift_waehlen(Textstil::Mono);
    EXPECT_STREQ(mono->ConfigData->Name, "mono 14.5");
    // ImGui uses the first font of the atlas when no default is set, so the body text has to be
    // loaded first.
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0], schrift_waehlen(Textstil::Text));
}

// 17 lies 1 from 18 and 2.5 from 14.5, so it takes 18. 12 lies below the smallest bold size and
// takes that one.
TEST(Schriften, FettOhneEigeneGroesseNimmtDieNaechste) {
    Kopflos k;
    EXPECT_STREQ(schrift_waehlen(17.0f, Schnitt::Fett)->ConfigData->Name, "fett 18.0");
    EXPECT_STREQ(schrift_waehlen(12.0f, Schnitt::Fett)->ConfigData->Name, "fett 14.5");
}

TEST(Schriften, IconsKommenAusDerIconSchriftBuchstabenAusDerTextschrift) {
    Kopflos k;
    ImFont* f = schrift_waehlen(Textstil::Text);
    // A merged font keeps one config per source; both point at the embedded arrays, uncopied.
    ASSERT_EQ(f->ConfigDataCount, 2);
    EXPECT_EQ(f->ConfigData[0].FontData, schrift_text);
    EXPECT_EQ(f->ConfigData[1].FontData, schrift_phosphor);
    // An atlas frees the font data it owns. These are embedded arrays that never came from its
    // allocator, so ownership has to stay off for both sources.
    EXPECT_FALSE(f->ConfigData[0].FontDataOwnedByAtlas);
    EXPECT_FALSE(f->ConfigData[1].FontDataOwnedByAtlas);
    // The icon is wide and square; the gear is no fallback box.
    const ImFontGlyph* zahnrad = f->FindGlyphNoFallback(0xE272);
    ASSERT_NE(zahnrad, nullptr);
    EXPECT_GT(zahnrad->AdvanceX, 10.0f);
}

TEST(Schriften, GroessenInPunktenAuchBeiSkalierung) {
    // Created by hand because this test loads the fonts at a scale of 2; the context therefore has
    // to be destroyed at the end.
    ImGuiContext* k = ImGui::CreateContext();
    schriften_laden(*ImGui::GetIO().Fonts, 2.0f);
    ImFont* f = schrift_waehlen(20.0f, Schnitt::Fett);
    EXPECT_FLOAT_EQ(f->FontSize, 40.0f); // baked at pixels
    // 40 baked pixels times 0.5 give the 20 points the layout works with, while the name keeps the
    // size in points.
    EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, 0.5f);
    EXPECT_STREQ(f->ConfigData->Name, "fett 20.0");
    ImGui::DestroyContext(k);
}
