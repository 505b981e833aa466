// The launcher's look on the recording device: the window frame and the
// tiled strips it is made of, the four button looks, the frame's light sweep
// and backdrop, check boxes, separators and the drawer's metrics.

#include "engine/graphics/text/font_manager.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_rect_widget.h"
#include "engine/gui/gui_separator.h"
#include "launcher/core/lum_gui_param_object.h"
#include "tests/launcher/core/look_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Vek;
using LumTest::ExpectSpriteQuad;
using LumTest::Quad;
using LumTest::SkinH;
using LumTest::SkinHotX;
using LumTest::SkinHotY;
using LumTest::SkinW;
using LumTest::SpriteOf;

using LauncherLook = LumTest::LookTest;

// The quads of a strip tiled as the look tiles it: full tiles, then one cut
// to the rest with its texture range cut alike (as a fraction).
struct Tile {
    f32 m_From, m_To, m_Part;
};
std::vector<Tile> Tiles(f32 from, f32 to, f32 tile) {
    std::vector<Tile> tiles;
    if (to - from <= 0) return tiles;
    f32 x = from;
    while (to - x > tile) {
        tiles.push_back({x, x + tile, 1});
        x += tile;
    }
    tiles.push_back({x, to, (to - x) / tile});
    return tiles;
}

// Checks quads [at, at + n) against a horizontal strip of the sprite; returns the next index.
size_t ExpectStripH(const std::vector<Quad>& q, size_t at, u32 sprite, f32 l, f32 t, f32 r, f32 b, u32 color) {
    for (const Tile& tile : Tiles(l, r, f32(SkinW(sprite)))) {
        if (at >= q.size()) {
            ADD_FAILURE() << "strip of sprite " << sprite << " cut short";
            return at;
        }
        ExpectSpriteQuad(q[at], s32(sprite), tile.m_From, t, tile.m_To, b, color);
        ++at;
    }
    return at;
}

size_t ExpectStripV(const std::vector<Quad>& q, size_t at, u32 sprite, f32 l, f32 t, f32 r, f32 b, u32 color) {
    for (const Tile& tile : Tiles(t, b, f32(SkinH(sprite)))) {
        if (at >= q.size()) {
            ADD_FAILURE() << "strip of sprite " << sprite << " cut short";
            return at;
        }
        ExpectSpriteQuad(q[at], s32(sprite), l, tile.m_From, r, tile.m_To, color);
        ++at;
    }
    return at;
}

// A sprite drawn unscaled with its hot spot at (x, y).
void ExpectBlit(const Quad& q, u32 sprite, f32 x, f32 y, u32 color = 0xFFFFFFFFu) {
    const f32 left = x - f32(SkinHotX(sprite)), top = y - f32(SkinHotY(sprite));
    ExpectSpriteQuad(q, s32(sprite), left, top, left + f32(SkinW(sprite)), top + f32(SkinH(sprite)), color);
}

s32 Half(s32 v) { return v >> 1; }

TEST_F(LauncherLook, WindowFrameIsFourTiledEdgesAndTheCornersWithTheirOrnaments) {
    const f32 x = 100, y = 200, w = 300, h = 150;
    m_Drawer->DrawWindowFrame(x, y, w, h, 0, 0.5f);
    const std::vector<Quad> q = DrawnQuads();
    const u32 c = 0x7FFFFFFFu;
    size_t at = 0;
    at = ExpectStripH(q, at, 38, x + f32(SkinW(40) - SkinHotX(40)), y - f32(Half(SkinH(38))), x + w - f32(SkinHotX(43)),
                      y + f32(Half(SkinH(38))), c);
    at = ExpectStripH(q, at, 39, x + f32(SkinW(41) - SkinHotX(41)), y + h - f32(Half(SkinH(39))),
                      x + w - f32(SkinHotX(42)), y + h + f32(Half(SkinH(39))), c);
    at = ExpectStripV(q, at, 44, x - f32(Half(SkinW(44))), y + f32(SkinH(40) - SkinHotY(40)), x + f32(Half(SkinW(44))),
                      y + h - f32(SkinHotY(41)), c);
    at = ExpectStripV(q, at, 45, x + w - f32(Half(SkinW(45))), y + f32(SkinH(43) - SkinHotY(43)),
                      x + w + f32(Half(SkinW(45))), y + h - f32(SkinHotY(42)), c);
    struct Corner {
        u32 m_Sprites[3];
        f32 m_X, m_Y;
    } corners[] = {
        {{41, 85, 84}, x, y + h}, {{42, 82, 83}, x + w, y + h}, {{40, 78, 79}, x, y}, {{43, 81, 80}, x + w, y}};
    ASSERT_EQ(q.size(), at + 12);
    for (const Corner& corner : corners)
        for (u32 s : corner.m_Sprites) ExpectBlit(q[at++], s, corner.m_X, corner.m_Y, c);

    // Styles out of range are clamped: 5 is style 1, -1 style 0.
    m_Drawer->DrawWindowFrame(x, y, w, h, 5, 1.0f);
    EXPECT_EQ(SpriteOf(DrawnQuads().front()), 50);
    m_Drawer->DrawWindowFrame(x, y, w, h, -1, 1.0f);
    EXPECT_EQ(SpriteOf(DrawnQuads().front()), 38);
}

TEST_F(LauncherLook, TiledStripsCutTheirLastTileAndTheTexture) {
    const SpriteEntry* e = m_Skin->GetSprite(92);
    const f32 tile = f32(SkinW(92));
    // Exactly one tile: one quad with the sprite's whole texture range.
    m_Drawer->DrawSpriteTiledH(92, Color(0xFF112233u), 10, 20, 10 + tile, 30);
    std::vector<Quad> q = DrawnQuads();
    ASSERT_EQ(q.size(), 1u);
    ExpectSpriteQuad(q[0], 92, 10, 20, 10 + tile, 30, 0xFF112233u);
    EXPECT_FLOAT_EQ(q[0].m_U2, e->m_RightU);
    EXPECT_FLOAT_EQ(q[0].m_V2, e->m_BottomV);
    // Two and a half tiles: the third is cut in half, texture and all.
    m_Drawer->DrawSpriteTiledH(92, Color(0xFFFFFFFFu), 10, 20, 10 + 2.5f * tile, 30);
    q = DrawnQuads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_FLOAT_EQ(q[2].m_X1, 10 + 2 * tile);
    EXPECT_FLOAT_EQ(q[2].m_X2, 10 + 2.5f * tile);
    EXPECT_FLOAT_EQ(q[2].m_U2, e->m_LeftU + (e->m_RightU - e->m_LeftU) * 0.5f);
    EXPECT_FLOAT_EQ(q[1].m_U2, e->m_RightU);
    // Along y the same with the height.
    m_Drawer->DrawSpriteTiledV(92, Color(0xFFFFFFFFu), 10, 20, 30, 20 + 1.25f * f32(SkinH(92)));
    q = DrawnQuads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].m_V2, e->m_TopV + (e->m_BottomV - e->m_TopV) * 0.25f);
    EXPECT_FLOAT_EQ(q[1].m_U2, e->m_RightU);
    // Nothing for a strip of no length or a reversed one.
    m_Drawer->DrawSpriteTiledH(92, Color(0xFFFFFFFFu), 10, 20, 10, 30);
    m_Drawer->DrawSpriteTiledH(92, Color(0xFFFFFFFFu), 10, 20, 5, 30);
    m_Drawer->DrawSpriteTiledV(92, Color(0xFFFFFFFFu), 10, 20, 30, 20);
    EXPECT_TRUE(DrawnQuads().empty());
}

class LauncherButtons : public LumTest::LookTest {
protected:
    // A labelless 200 x 40 button at (100, 100) of the type (none: no parameter object).
    GUIButton* Button(s32 type, bool pressed = false) {
        m_Button = new GUIButton("ok", 100, 100, 0, 1, 1, true, false, 200, 40);
        m_Button->SetLabel("");
        m_Button->m_Pressed = pressed;
        if (type >= 0) {
            auto* style = new LumGUIParamObject("style");
            style->m_ButtonType = type;
            m_Button->InsertObject(style, kGuiWidgets, 1);
        }
        return m_Button.Get();
    }
    std::vector<Quad> Draw() {
        m_Button->RenderAt(0, 0, 0, 0, nullptr);
        return DrawnQuads();
    }
    RefPtr<GUIButton> m_Button;
};

// Checks the bar of types 2 and 3 (and 4 with its own rows and tiling start).
size_t ExpectBar(const std::vector<Quad>& q, size_t at, f32 x1, f32 x2, f32 top, f32 bottom, f32 tiledFrom) {
    ExpectSpriteQuad(q[at++], 5, x1 + 15, top, x1 + 15 + f32(SkinW(5)), bottom);
    ExpectSpriteQuad(q[at++], 93, x2 - 15 - f32(SkinW(93)), top, x2 - 15, bottom);
    return ExpectStripH(q, at, 92, tiledFrom, top, x2 - 15 - f32(SkinW(93)), bottom, 0xFFFFFFFFu);
}

TEST_F(LauncherButtons, TypeTwoIsABarWithEndPiecesAShineAndAGlow) {
    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed);
        Button(2, pressed);
        const std::vector<Quad> q = Draw();
        const f32 p = pressed ? 1.0f : 0.0f;
        const f32 x1 = 100, x2 = 300, y1 = 100 + p, y2 = 140 + 2 * p, m = (y1 + y2) / 2;
        size_t at = ExpectBar(q, 0, x1, x2, m - f32(SkinH(5)) / 2, m + f32(SkinH(5)) / 2, x1 + 15 + f32(SkinW(5)));
        const f32 qo = 6 + 2 * p, top = m - f32(SkinH(3)) / 2 + 2;
        ExpectSpriteQuad(q[at++], 3, x1 + qo, top, x1 + qo + f32(SkinW(3)), top + f32(SkinH(3)));
        ExpectSpriteQuad(q[at++], 4, x2 - qo - f32(SkinW(4)), top, x2 - qo, top + f32(SkinH(3)));
        // The shine, both sprites scaled so that the first spans the room between the end pieces.
        const f32 shine = f32(200 - SkinW(4) - SkinW(3)) / f32(SkinW(55));
        for (u32 s : {55u, 56u}) {
            EXPECT_EQ(SpriteOf(q[at]), s32(s));
            EXPECT_NEAR(q[at].m_X2 - q[at].m_X1, shine * f32(SkinW(s)), 1e-3);
            EXPECT_FLOAT_EQ(q[at].m_Y1, m - f32(SkinHotY(s)));
            ++at;
        }
        // The glow: 1.1 times as wide, 3.6 times as high as sprite 26, off the centre by (-3, 3).
        ASSERT_EQ(q.size(), at + 1);
        const Quad& glow = q[at];
        EXPECT_EQ(SpriteOf(glow), 26);
        const f32 sx = 200 * 1.1f / f32(SkinW(26));
        EXPECT_NEAR(glow.m_X1, 197 - sx * f32(SkinHotX(26)), 1e-3);
        EXPECT_NEAR(glow.m_Y2 - glow.m_Y1, 3.6f * f32(SkinH(26)), 1e-3);
        EXPECT_NEAR(glow.m_Y1, (y1 + y2) / 2 + 3 - 3.6f * f32(SkinHotY(26)), 1e-3);
        // Pressed: full white; at rest without highlight: transparent.
        EXPECT_EQ(glow.m_Color, pressed ? 0xFFFFFFFFu : 0x00FEFEFEu);
    }
}

TEST_F(LauncherButtons, TypeThreeIsTheLookWithoutAParameterObjectAndDrawsItsChildren) {
    Button(-1);
    m_Button->InsertObject(new GUIRectWidget("mark"), kGuiWidgets, 1);
    const std::vector<Quad> q = Draw();
    const f32 x1 = 100, x2 = 300, m = 120;
    size_t at = ExpectBar(q, 0, x1, x2, m - f32(SkinH(5)) / 2, m + f32(SkinH(5)) / 2, x1 + 15 + f32(SkinW(5)));
    const f32 h1 = f32(SkinH(1)) / 2;
    ExpectSpriteQuad(q[at++], 1, x1, m - h1, x1 + f32(SkinW(1)), m + h1);
    ExpectSpriteQuad(q[at++], 95, x2 - f32(SkinW(95)), m - h1, x2, m + h1);
    at = ExpectStripH(q, at, 94, x1 + f32(SkinW(1)), m - h1, x2 - f32(SkinW(95)), m + h1, 0xFFFFFFFFu);
    // The child (a 100 x 50 rectangle at 0, 0) at the button's corner, then the glow.
    ASSERT_EQ(q.size(), at + 2);
    EXPECT_FLOAT_EQ(q[at].m_X1, 100);
    EXPECT_FLOAT_EQ(q[at].m_Y1, 100);
    EXPECT_FLOAT_EQ(q[at].m_X2, 200);
    EXPECT_EQ(SpriteOf(q[at + 1]), 26);
    EXPECT_NEAR(q[at + 1].m_Y2 - q[at + 1].m_Y1, 3.6f * f32(SkinH(26)), 1e-3);
}

TEST_F(LauncherButtons, TypeFourHasALowerBarAndAnInnerLine) {
    Button(4, true);
    const std::vector<Quad> q = Draw();
    const f32 x1 = 100, x2 = 300, y1 = 101, y2 = 142, m = (y1 + y2) / 2;
    size_t at = ExpectBar(q, 0, x1, x2, m - f32(SkinH(5)) / 2 + 5, m + f32(SkinH(5)) / 2, x1 + f32(SkinW(5)));
    const f32 top = m - f32(SkinH(16)) / 2 + 3, r = x2 - 6 - 2;
    ExpectSpriteQuad(q[at++], 16, x1 + 4, top, x1 + 4 + f32(SkinW(16)), top + f32(SkinH(16)));
    ExpectSpriteQuad(q[at++], 87, r - f32(SkinW(87)), top, r, top + f32(SkinH(16)));
    at = ExpectStripH(q, at, 86, x1 + f32(SkinW(16)), top, x2 - f32(SkinW(87)), top + f32(SkinH(16)), 0xFFFFFFFFu);
    ASSERT_EQ(q.size(), at + 1);
    EXPECT_EQ(SpriteOf(q[at]), 26);
    EXPECT_NEAR(q[at].m_Y2 - q[at].m_Y1, 1.6f * f32(SkinH(26)), 1e-3);
}

TEST_F(LauncherButtons, TypeFiveIsAnIconThatSinksOnePixelWhenPressed) {
    for (bool pressed : {false, true}) {
        Button(5, pressed);
        const std::vector<Quad> q = Draw();
        ASSERT_EQ(q.size(), 2u);
        const f32 px = 100 + f32(SkinW(100) >> 1), py = 100 + f32(SkinH(100) >> 1) + (pressed ? 2 : 1);
        ExpectBlit(q[0], 100, px, py);
        ExpectBlit(q[1], 101, px, py, 0x00FEFEFEu);
    }
}

// A disabled button's art is greyed; its label stays readable on it, lighter
// than the art's grey and darker than an enabled label.
TEST_F(LauncherButtons, ADisabledLabelIsGreyedButReadable) {
    RefPtr<Font> font(FontManager::Get()->GetFont(kDebugFontName, false));
    ASSERT_NE(font.Get(), nullptr);
    auto labelColors = [&](bool enabled) {
        Button(2);
        m_Button->SetFont(font.Get());
        m_Button->SetLabel("Website");
        m_Button->m_Enabled = enabled;
        m_Button->m_AnimTimer = 1;
        std::vector<u32> colors;
        for (const Quad& q : Draw()) {
            const u32 rgb = q.m_Color & 0xFFFFFFu;
            if (rgb != 0xC8C8C8u && rgb != 0xFFFFFFu && rgb != 0xFEFEFEu && rgb != 0) colors.push_back(q.m_Color);
        }
        return colors;
    };
    EXPECT_TRUE(labelColors(true).empty()) << "an enabled label is white";
    const std::vector<u32> disabled = labelColors(false);
    ASSERT_FALSE(disabled.empty());
    for (u32 c : disabled)
        for (u32 shift : {0u, 8u, 16u}) {
            EXPECT_GE((c >> shift) & 0xFFu, 0x80u) << std::hex << c;
            EXPECT_LT((c >> shift) & 0xFFu, 0xC8u) << std::hex << c;
        }
}

TEST_F(LauncherButtons, OtherTypesAndButtonsStillWaitingDrawNothing) {
    Button(7);
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(Device()->RenderState(kGfxRsDestBlend), u32(kGfxBlendInvSrcAlpha)) << "blending left normal";
    Button(2);
    m_Button->m_AnimTimer = -0.1f;
    EXPECT_TRUE(Draw().empty());
}

class LauncherFrames : public LumTest::LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        m_Frame = new GUIFrame("dialog", 200, 150, 0);
        m_Frame->SetSize(400, 300);
        m_Frame->SetLabel("");
        m_Frame->SetFadeBackground(false);
    }
    // The frame goes before the counters it holds are checked.
    void TearDown() override {
        m_Frame = nullptr;
        LookTest::TearDown();
    }
    std::vector<Quad> Draw(s32 state, f32 progress) {
        m_Frame->m_State = state;
        m_Frame->m_Progress = progress;
        m_Drawer->DrawFrame(m_Frame.Get(), 0, 0, 0, 0, nullptr);
        return DrawnQuads();
    }
    static bool IsFill(const Quad& q) {
        return q.m_X1 == 200 && q.m_Y1 == 150 && q.m_X2 == 600 && q.m_Y2 == 450 && q.m_Color == 0xC00F0801u;
    }
    // The first quad of the sweep: an untextured grid over the frame inset.
    static bool IsSweepBody(const Quad& q) {
        return q.m_X1 == 206 && q.m_Y1 == 154 && q.m_X2 == 594 && q.m_Y2 == 442 && (q.m_Color & 0xFFFF00u) == 0;
    }
    RefPtr<GUIFrame> m_Frame;
};

TEST_F(LauncherFrames, TheSweepRunsOnlyWhileItsPhaseIsInsideTheAnimation) {
    // u = 1.8 p - 0.4: below 0 at p 0.2, inside at 0.5, past 1 at 0.8.
    struct Case {
        f32 m_Progress;
        bool m_Sweep;
    } cases[] = {{0.2f, false}, {0.5f, true}, {0.8f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Progress);
        const std::vector<Quad> q = Draw(kFrameAppearing, c.m_Progress);
        const auto body = std::find_if(q.begin(), q.end(), IsSweepBody);
        EXPECT_EQ(body != q.end(), c.m_Sweep);
        if (body != q.end()) {
            EXPECT_EQ(body->m_Color & 0xFFu, 20u) << "the blue peaks at u = 0.5";
        }
        // The outline's glow of sprites 138 to 143 runs through the whole animation.
        EXPECT_TRUE(std::any_of(q.begin(), q.end(), [](const Quad& quad) { return SpriteOf(quad) == 138; }));
    }
    // Shown: no sweep and no glow.
    const std::vector<Quad> shown = Draw(kFrameShown, 1);
    EXPECT_FALSE(std::any_of(shown.begin(), shown.end(), IsSweepBody));
    EXPECT_FALSE(std::any_of(shown.begin(), shown.end(), [](const Quad& q) { return SpriteOf(q) == 138; }));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), IsFill));
}

TEST_F(LauncherFrames, TheBodyAndDecorationShowFromPastHalfWay) {
    std::vector<Quad> q = Draw(kFrameAppearing, 0.5f);
    EXPECT_FALSE(std::any_of(q.begin(), q.end(), IsFill));
    EXPECT_FALSE(std::any_of(q.begin(), q.end(), [](const Quad& quad) { return SpriteOf(quad) == 27; }));
    q = Draw(kFrameAppearing, 0.51f);
    EXPECT_TRUE(std::any_of(q.begin(), q.end(), IsFill));
    // The decoration's corners sit at the frame's corners.
    const auto corner = std::find_if(q.begin(), q.end(), [](const Quad& quad) { return SpriteOf(quad) == 31; });
    ASSERT_NE(corner, q.end());
    ExpectBlit(*corner, 31, 200, 150);
}

TEST_F(LauncherFrames, TheBackdropFadesWithProgressButFullyWhileSwappingOut) {
    // Without blur and desaturation the backdrop is a fill, not a post-process pass.
    m_Frame->SetBlur(0);
    m_Frame->SetDesaturate(0);
    m_Frame->SetFadeBackground(true);
    ASSERT_FALSE(m_Frame->m_PostProcessRegistered);
    m_Frame->m_NoShaderFadeColor = Color(0x80000000u);
    struct Case {
        s32 m_State;
        f32 m_Progress;
        s32 m_Quads;
        u32 m_Color;
    } cases[] = {{kFrameAppearing, 0.5f, 1, 0x40000000u},
                 {kFrameSwappingOut, 0.25f, 1, 0x80000000u},
                 {kFrameSwappedIn, 0.5f, 0, 0}};
    for (const Case& c : cases) {
        m_Frame->m_State = c.m_State;
        m_Frame->m_Progress = c.m_Progress;
        m_Drawer->DrawFrameBackground(m_Frame.Get(), 0, 0, 0, 0, nullptr);
        const std::vector<Quad> q = DrawnQuads();
        ASSERT_EQ(q.size(), size_t(c.m_Quads)) << c.m_State;
        if (c.m_Quads) {
            EXPECT_FLOAT_EQ(q[0].m_X2, 1024);
            EXPECT_FLOAT_EQ(q[0].m_Y2, 768);
            EXPECT_EQ(q[0].m_Color, c.m_Color);
        }
    }
    m_Frame->SetFadeBackground(false);
}

TEST_F(LauncherLook, CheckboxesShowTheirStateAndGreyOutOnlyWhenNeitherEnabledNorChecked) {
    RefPtr<GUICheckbox> box(new GUICheckbox("sound", 100, 100, 0, 200, 30));
    box->SetLabel("");
    const f32 cx = 113, cy = 115;
    struct Case {
        bool m_Enabled, m_Checked;
        std::vector<u32> m_Sprites;
        u32 m_Color;
    } cases[] = {{true, false, {11}, 0xFEFEFEFEu},
                 {true, true, {11, 12}, 0xFEFEFEFEu},
                 {false, true, {11, 13}, 0xFEFEFEFEu},
                 {false, false, {98}, 0xFEC7C7C7u}};
    for (const Case& c : cases) {
        box->m_Enabled = c.m_Enabled;
        box->m_Checked = c.m_Checked;
        m_Drawer->DrawCheckbox(box.Get(), 0, 0, 0, 0, nullptr);
        const std::vector<Quad> q = DrawnQuads();
        ASSERT_EQ(q.size(), c.m_Sprites.size()) << c.m_Enabled << c.m_Checked;
        for (size_t i = 0; i < q.size(); ++i) ExpectBlit(q[i], c.m_Sprites[i], cx, cy, c.m_Color);
    }
    // Hovered with the mouse: the box once more, added on.
    box->m_Enabled = true;
    box->m_Checked = false;
    VekTest::MoveCursor(150, 110);
    m_Drawer->DrawCheckbox(box.Get(), 0, 0, 0, 0, nullptr);
    EXPECT_EQ(DrawnQuads().size(), 2u);
    // Not while a pad drives the GUI without a cursor.
    VekTest::Input().m_PadInput = 1;
    m_Drawer->DrawCheckbox(box.Get(), 0, 0, 0, 0, nullptr);
    EXPECT_EQ(DrawnQuads().size(), 1u);
}

TEST_F(LauncherLook, SeparatorsAreALineAfterTheirLabelOrARedBarWhenVertical) {
    RefPtr<GUISeparator> line(new GUISeparator("line", 50, 60, 0, false, 300, 20));
    line->SetLabel("");
    m_Drawer->DrawSeparator(line.Get(), 0, 0, 0, 0, nullptr);
    std::vector<Quad> q = DrawnQuads();
    const f32 top = 60 + 10 + 0.5f + 3;
    ASSERT_GE(q.size(), 3u);
    ExpectSpriteQuad(q[0], 37, 50, top, 50 + f32(SkinW(37)), top + f32(SkinH(37)));
    ExpectSpriteQuad(q[1], 91, 350 - f32(SkinW(91)), top, 350, top + f32(SkinH(91)));
    ExpectStripH(q, 2, 90, 50 + f32(SkinW(37)), top, 350 - f32(SkinW(91)), top + f32(SkinH(90)), 0xFFFFFFFFu);

    line->m_Vertical = true;
    m_Drawer->DrawSeparator(line.Get(), 0, 0, 0, 0, nullptr);
    q = DrawnQuads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].m_Color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(q[0].m_Y2 - q[0].m_Y1, 300);
}

TEST_F(LauncherLook, MetricsOfTheLook) {
    EXPECT_EQ(m_Drawer->GetScale(5), 0.0f);
    EXPECT_FLOAT_EQ(m_Drawer->GetScale(1), 1.45f);
    EXPECT_EQ(m_Drawer->GetColor(1).m_Value, 0xC00F0801u);
    EXPECT_EQ(m_Drawer->GetColor(9).m_Value, 0xEB0F0801u);
    EXPECT_EQ(m_Drawer->GetFont(3), nullptr);
    EXPECT_NE(m_Drawer->GetFont(2), nullptr);
    // An unlabelled tooltip separator is 15 pixels whatever its font.
    ToolTipDelimiter line;
    line.m_LabelFontIndex = 2;
    EXPECT_EQ(m_Drawer->GetDelimiterHeight(&line), 15.0f);
    // Tooltip blocks have margins of 10, their lines none.
    EXPECT_EQ(m_Drawer->GetTooltipStyle()->m_Margins[6][2], 10);
    EXPECT_EQ(m_Drawer->GetTooltipStyle()->m_Margins[0][0], 0);
    // The caret icon takes no room.
    const SpriteInfo& caret = m_Drawer->GetInlineIcons()->m_Entries[LumGUIDrawer::kCaretIcon];
    EXPECT_NEAR(caret.m_Scale * f32(SkinW(19)) + caret.m_SpacingBefore + caret.m_SpacingAfter, 0, 1e-4);
}

}  // namespace
