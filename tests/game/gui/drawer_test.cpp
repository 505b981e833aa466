// The game drawer on the recording device: its tables, the tiled strips and
// transition easing, the deferred pass, and what each widget kind draws in
// the cases its look decides.

#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_separator.h"
#include "engine/gui/gui_sprite_widget.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "tests/game/gui/drawer_fixture.h"
#include "tests/support/memory_package.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Vek;
using KryTest::Quad;

// Hands the widget back so that a field can be set in the same expression. The pointer is a bare
// one, to be used only while the parent still holds the widget.
template <class W>
W* Add(GUIWidget* parent, W* w) {
    parent->InsertObject(w, kGuiWidgets, 1);
    return w;
}

// The frame is in its shown state with progress 1, past any transition, so that slide and fade
// leave its contents alone. It stands at (100, 100), which is why tests that draw its children by
// hand pass 100 and 100 as the offset.
RefPtr<GUIFrame> ShownFrame(f32 w = 600, f32 h = 400) {
    RefPtr<GUIFrame> frame(new GUIFrame("frm"));
    frame->SetSize(w, h);
    frame->m_Position = Point3D_f32(100, 100, 0);
    frame->m_State = kFrameShown;
    frame->m_Progress = 1;
    frame->SetFadeBackground(false);
    return frame;
}

// Untextured quads (their first texture coordinate is the whole texture's).
std::vector<Quad> Plain(const std::vector<Quad>& quads) {
    // Exact comparison is enough, since 0 and 1 are stored exactly and a skin sprite never spans
    // the whole texture: a full cell covers only 32 / 2048 = 1/64 of it.
    std::vector<Quad> out;
    for (const Quad& q : quads)
        if (q.m_U1 == 0 && q.m_V1 == 0 && q.m_U2 == 1 && q.m_V2 == 1) out.push_back(q);
    return out;
}

class GameDrawer : public KryTest::DrawerTest {};

TEST_F(GameDrawer, TheLooksTablesOfColoursValuesAndFonts) {
    // The top byte is the alpha, so colour 3 is black at about half opacity. Id 99 gives the same
    // colour as 9, 18 and 21.
    const std::pair<s32, u32> colors[] = {{0, 0xFFCDBA92u},  {1, 0xFFFFFFFFu},  {2, 0xFF646464u},  {3, 0x80000000u},
                                          {4, 0xFF262729u},  {9, 0xFF353631u},  {12, 0xFF32353Eu}, {13, 0xFFCDBA92u},
                                          {18, 0xFF353631u}, {20, 0xFFFCDA92u}, {21, 0xFF353631u}, {99, 0xFF353631u}};
    for (const auto& [id, argb] : colors) EXPECT_EQ(m_Drawer->GetColor(id).m_Value, argb) << "colour " << id;
    const std::pair<s32, f32> values[] = {{0, 2.25f}, {1, 3.0f}, {2, 1.5f}, {3, 1.0f}, {4, 0.25f}, {5, 0.0f}};
    for (const auto& [id, v] : values) EXPECT_FLOAT_EQ(m_Drawer->GetScale(id), v) << "value " << id;
    EXPECT_EQ(m_Drawer->GetFontIndex(0), 1);
    EXPECT_EQ(m_Drawer->GetFontIndex(2), 7);
    EXPECT_EQ(m_Drawer->GetFontIndex(1), 8);
    // Ids 1 and 7 lead to the same font index.
    EXPECT_EQ(m_Drawer->GetFontIndex(7), 8);
    // An index can have no font behind it, so a caller has to be ready for null.
    EXPECT_EQ(m_Drawer->GetFont(11), nullptr);
    EXPECT_EQ(m_Drawer->GetTooltipOffsetX(), 8);
    const TooltipStyle* style = m_Drawer->GetTooltipStyle();
    EXPECT_EQ(style->m_Margins[0][0], 0);
    EXPECT_EQ(style->m_Margins[TooltipStyle::kBlockRow][3], 10);
}

TEST_F(GameDrawer, TheInlineIconsByTheirCodes) {
    SpriteInfoArray* icons = m_Drawer->GetInlineIcons();
    ASSERT_TRUE(icons);
    ASSERT_EQ(icons->m_Count, 95u);
    // The code z0 is entry 74, the colon entry 10.
    EXPECT_EQ(icons->m_Entries[74].m_Sprite, 1057u);
    // An entry's index is the code's character less '0': the colon is 58 - 48 = 10, and 'z' is 122
    // - 48 = 74.
    EXPECT_EQ(icons->m_Entries[':' - '0'].m_Sprite, 366u);
    const SpriteInfo& gold = icons->m_Entries[0];
    EXPECT_EQ(gold.m_Sprite, 417u);
    EXPECT_EQ(gold.m_Texture.Get(), m_Skin);
    EXPECT_FLOAT_EQ(gold.m_SpacingBefore, -3);
    EXPECT_FLOAT_EQ(gold.m_SpacingAfter, -4);
    EXPECT_FLOAT_EQ(gold.m_OffsetX, 1);
    EXPECT_FLOAT_EQ(gold.m_OffsetY, 8);
    EXPECT_FLOAT_EQ(icons->m_Entries[31].m_Scale, -0.85f);
    EXPECT_EQ(icons->m_Entries[42].m_Color.m_Value, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(icons->m_Entries[22].m_OffsetY, 8);
}

// Making a drawer takes over the instance pointer, and destroying one clears it only if it still
// points to that drawer. Nothing is handed back to an older drawer: at the end the pointer is null
// although the fixture's m_Drawer is still in use.
TEST_F(GameDrawer, TheInstanceIsTheNewestDrawerUntilItGoes) {
    ASSERT_EQ(KryGUIDrawerBase::s_Instance, m_Drawer);
    RefPtr<KryGUIDrawerBase> first(new KryGUIDrawerBase());
    RefPtr<KryGUIDrawerBase> second(new KryGUIDrawerBase());
    EXPECT_EQ(KryGUIDrawerBase::s_Instance, second.Get());
    // Dropping the only reference destroys the drawer on the spot, so the next line already sees
    // the effect of its destructor.
    first = nullptr;
    EXPECT_EQ(KryGUIDrawerBase::s_Instance, second.Get()) << "a drawer that is not the instance leaves it";
    second = nullptr;
    EXPECT_EQ(KryGUIDrawerBase::s_Instance, nullptr);
}

// The game's data package loaded already (the full game's loaded after it)
// keeps its place: a drawer made late moves it nowhere.
TEST_F(GameDrawer, AGameDrawerLeavesThePackageOrderAlone) {
    Root* root = Root::Get();
    auto* demo = new VekTest::MemoryPackage();
    demo->SetName("/opt/game/kry_demo.pac");
    auto* full = new VekTest::MemoryPackage();
    full->SetName("/opt/game/kry_full.pac");
    root->InsertObject(demo, kRootPackages, 0);
    root->InsertObject(full, kRootPackages, 0);
    RefPtr<KryGUIDrawerBase> drawer(new KryGUIDrawerBase());
    // The package inserted last stands first, and making the drawer in between must not have
    // changed that.
    EXPECT_EQ(*root->m_Packages.begin(), full);
    // Both packages come out again, so the root does not keep them after the test.
    root->RemoveObject(full, kRootPackages);
    root->RemoveObject(demo, kRootPackages);
}

// --- tiled strips and easing -----------------------------------------------------------------

class TiledStrips : public KryTest::DrawerTest {
protected:
    // Sprite 5 is 10 wide, which keeps the tile sums simple, and its hot spot 3 down lifts a strip
    // drawn at y 50 to 47. Sprite 7 is 50 wide, so that two tiles fill a length of 100 exactly.
    Metrics SkinMetrics(u32 n) const override {
        if (n == 5) return {10, 6, 0, 3};
        if (n == 7) return {50, 4, 0, 0};
        return {8, 8, 0, 0};
    }
};

TEST_F(TiledStrips, TilesOverlapShortenAndStepTheirColour) {
    struct Case {
        u32 m_Frame;
        f32 m_Length, m_Offset, m_Overlap;
        std::vector<f32> m_Starts, m_Widths;
    };
    // In the first case the overlap of 1 makes a step of 10 - 1 = 9, so tiles start at 0, 9 and 18
    // and the last ends exactly at 28. In the second, offset 25 leaves 5 after two whole frames:
    // the first tile shows its remaining 5 pixels and the next is cut to 2, together 7. A length
    // shorter than the frame gives one cut tile, and length 0 gives none.
    const Case cases[] = {
        {5, 28, 0, 1, {0, 9, 18}, {10, 10, 10}},
        {5, 7, 25, 0, {0, 5}, {5, 2}},
        {5, 4, 0, 0, {0}, {4}},
        {5, 0, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        KryGUIDrawerBase::DrawSpriteTiledH(m_Skin, c.m_Frame, 100, 50, c.m_Length, 0, c.m_Offset, c.m_Overlap,
                                           Color(0xFFFFFFFFu), Color(0xFFFFFFFFu));
        const std::vector<Quad> q = DrawnQuads();
        ASSERT_EQ(q.size(), c.m_Starts.size()) << "length " << c.m_Length;
        for (size_t i = 0; i < q.size(); ++i) {
            EXPECT_FLOAT_EQ(q[i].m_X1, 100 + c.m_Starts[i]) << "tile " << i;
            EXPECT_FLOAT_EQ(q[i].m_X2 - q[i].m_X1, c.m_Widths[i]) << "tile " << i;
            EXPECT_FLOAT_EQ(q[i].m_Y1, 47) << "the hot spot lifts it";
        }
    }
    // An offset of 2.5 frame widths starts half-way into the frame; a short
    // last tile ends its texture range at the cut.
    KryGUIDrawerBase::DrawSpriteTiledH(m_Skin, 5, 0, 0, 7, 0, 25, 0, Color(0xFFFFFFFFu), Color(0xFFFFFFFFu));
    const std::vector<Quad> q = DrawnQuads();
    ASSERT_EQ(q.size(), 2u);
    // Sprite 5's cell begins at texel 5 * 32 = 160, so a first tile starting at texel 165 is 5
    // pixels into the frame.
    EXPECT_NEAR((q[0].m_U1 * 2048 - 5 * 32 % 2048), 5, 1e-3);
    EXPECT_NEAR((q[1].m_U2 - q[1].m_U1) * 2048, 2, 1e-3);
}

TEST_F(TiledStrips, TheColourStepsFromTileToTile) {
    // The colour runs over the whole strip and not over one tile. At the joint, 50 of 100, it is
    // half of 255, cut down to 127 = 0x7F. Both tiles must have the same value there, or a seam
    // would show; the alpha is 0xFF at both ends and stays so.
    KryGUIDrawerBase::DrawSpriteTiledH(m_Skin, 7, 0, 0, 100, 0, 0, 0, Color(0xFF000000u), Color(0xFFFFFFFFu));
    const std::vector<Quad> q = DrawnQuads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].m_Left, 0xFF000000u);
    EXPECT_EQ(q[0].m_Right, 0xFF7F7F7Fu);
    EXPECT_EQ(q[1].m_Left, 0xFF7F7F7Fu);
    EXPECT_EQ(q[1].m_Right, 0xFFFFFFFFu);
}

TEST_F(GameDrawer, FramesSlideAndFadeInTheirTransitions) {
    RefPtr<GUIFrame> frame(ShownFrame());
    struct Case {
        s32 m_State;
        f32 m_T, m_Slide, m_Fade;
    };
    // The division is done in whole numbers, so this is 341 and not 341.33. With a tolerance of
    // 0.001 below, the drawer's slide has to be 341 as well.
    const f32 third = 1024 / 3;
    const Case cases[] = {{kFrameSwappedIn, 0, -third, 0},     {kFrameSwappedIn, 1, 0, 1},
                          {kFrameSwappingOut, 0, third, 0},    {kFrameDisappearing, 0.5f, 0, 1},
                          {kFrameDisappearing, 0.2f, 0, 0.8f}, {kFrameAppearing, 0.25f, 0, 0.5f}};
    // One frame serves for all cases, because state and progress are the only things that change
    // between them. Swapping moves the frame sideways, in from the left and out to the right,
    // while appearing and disappearing frames fade in place with a slide of 0. A disappearing
    // frame is still fully opaque at progress 0.5 and down to 0.8 at 0.2.
    for (const Case& c : cases) {
        frame->m_State = c.m_State;
        frame->m_Progress = c.m_T;
        EXPECT_NEAR(KryGUIDrawerBase::GetFrameSlideOffset(frame.Get()).m_X, c.m_Slide, 1e-3) << c.m_State << " " << c.m_T;
        EXPECT_NEAR(KryGUIDrawerBase::GetFrameFadeAlpha(frame.Get()), c.m_Fade, 1e-5) << c.m_State << " " << c.m_T;
    }
}

// --- the deferred pass --------------------------------------------------------------------------

TEST_F(GameDrawer, InsideAFrameTheUpperPartsWaitForTheDeferredPassLastFirst) {
    RefPtr<GUIFrame> frame(ShownFrame());
    // The two boxes differ only in x, 20 against 200, so the x of a mark tells whose it is.
    auto* a = Add(frame.Get(), new GUICheckbox("a", 20, 100, 0, 100, 30));
    auto* b = Add(frame.Get(), new GUICheckbox("b", 200, 100, 0, 100, 30));
    a->m_Checked = b->m_Checked = true;
    m_Drawer->DrawCheckbox(a, 0, 100, 100, 0, nullptr);
    m_Drawer->DrawCheckbox(b, 0, 100, 100, 0, nullptr);
    ASSERT_EQ(m_Drawer->m_DeferredWidgets.size(), 2u);
    // Each call also empties the recording, so it reports only the marks drawn since the call
    // before. Sprite 148 is the check mark.
    auto marks = [&] {
        std::vector<f32> xs;
        for (const Quad& q : DrawnQuads())
            if (SpriteOf(q) == 148) xs.push_back(q.m_X1);
        return xs;
    };
    // This call clears away the quads of the two boxes too, which leaves the pass's own drawing
    // for the next one.
    EXPECT_TRUE(marks().empty()) << "no mark before the pass";
    m_Drawer->DrawDeferredWidgets(0, nullptr);
    // The pass has to empty the queue, or the same marks would be drawn again by the next pass.
    EXPECT_TRUE(m_Drawer->m_DeferredWidgets.empty());
    const std::vector<f32> xs = marks();
    ASSERT_EQ(xs.size(), 2u);
    // The widget queued last is drawn first: b at 200 comes before a at 20.
    EXPECT_GT(xs[0], xs[1]) << "b's mark first";
    // Outside any frame the mark comes at once.
    RefPtr<GUICheckbox> alone(new GUICheckbox("alone", 20, 100, 0, 100, 30));
    alone->m_Checked = true;
    m_Drawer->DrawCheckbox(alone.Get(), 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(m_Drawer->m_DeferredWidgets.empty());
    EXPECT_EQ(marks().size(), 1u);
    m_Drawer->DrawDeferredWidgets(0, nullptr);
    EXPECT_TRUE(DrawnQuads().empty()) << "an empty queue draws nothing";
}

TEST_F(GameDrawer, WhatIsQueuedInsideAFrameAndWhatIsDrawnAtOnce) {
    RefPtr<GUIFrame> frame(ShownFrame());
    auto* plain = Add(frame.Get(), new GUIButton("plain"));
    auto* below = Add(frame.Get(), new GUIButton("below"));
    // The drawer's extra settings for a widget are a parameter object inserted as its child, so
    // adding one is enough to change how the widget is drawn.
    Add(below, new KryGUIButtonParam("style"))->m_ForceDrawBelow = true;
    auto* sprite = Add(frame.Get(), new GUISpriteWidget("sprite", "textures\\gui_kry.tex", 10, 50, 50));
    auto* above = Add(frame.Get(), new GUISpriteWidget("above", "textures\\gui_kry.tex", 11, 50, 50));
    Add(above, new KryGUISpriteParam("style"))->m_Above = true;
    auto* group = Add(frame.Get(), new GUIWidget("group"));
    Add(group, new KryGUIWidgetParam("style"))->m_Above = true;
    // This one has the same setting as the group above but no frame around it, so its m_Above has
    // no effect and its child is drawn at once.
    RefPtr<GUIWidget> loose(new GUIWidget("loose"));
    Add(loose.Get(), new KryGUIWidgetParam("style"))->m_Above = true;
    Add(loose.Get(), new GUISpriteWidget("inner", "textures\\gui_kry.tex", 12, 0, 0));
    struct Case {
        std::function<void()> m_Draw;
        size_t m_Queued;
        std::vector<s32> m_Now, m_InPass;
    };
    // A plain button waits for the pass unless it is forced below. A sprite is drawn at once and
    // queued all the same, but the pass must not draw sprite 10 a second time; only with m_Above
    // does the sprite itself wait. An empty list means that no particular sprite is checked at
    // that point, not that nothing is drawn.
    const Case cases[] = {
        {[&] { m_Drawer->DrawButton(plain, 0, 0, 0, 0, nullptr); }, 1, {}, {}},
        {[&] { m_Drawer->DrawButton(below, 0, 0, 0, 0, nullptr); }, 0, {}, {}},
        {[&] { m_Drawer->DrawSprite(sprite, 0, 0, 0, 0, nullptr); }, 1, {10}, {}},
        {[&] { m_Drawer->DrawSprite(above, 0, 0, 0, 0, nullptr); }, 1, {}, {11}},
        {[&] { m_Drawer->DrawChildren(group, 0, 0, 0, 0, nullptr); }, 1, {}, {}},
        {[&] { m_Drawer->DrawChildren(loose.Get(), 0, 0, 0, 0, nullptr); }, 0, {12}, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The cases share one drawer and one queue. The expected counts hold because the pass
        // further down empties the queue before the next case begins.
        c.m_Draw();
        EXPECT_EQ(m_Drawer->m_DeferredWidgets.size(), c.m_Queued) << "case " << i;
        std::vector<s32> now = SpritesOf(DrawnQuads());
        for (s32 n : c.m_Now) EXPECT_NE(std::find(now.begin(), now.end(), n), now.end()) << "case " << i;
        m_Drawer->DrawDeferredWidgets(0, nullptr);
        std::vector<s32> later = SpritesOf(DrawnQuads());
        for (s32 n : c.m_InPass) EXPECT_NE(std::find(later.begin(), later.end(), n), later.end()) << "case " << i;
        // A sprite is drawn once: in place or in the pass.
        for (s32 n : c.m_Now) EXPECT_EQ(std::find(later.begin(), later.end(), n), later.end()) << "case " << i;
    }
}

TEST_F(GameDrawer, AListInsideAFrameDrawsItsRowsAtOnceAndItsFadeBandsInTheDeferredPass) {
    RefPtr<GUIFrame> frame(ShownFrame());
    auto* list = Add(frame.Get(), new KryGUIListBox("list"));
    // With the frame's offset of 100, the list's bottom edge is at 100 + 100 + 200 = 400. The band
    // is 13 high and so runs from 387 to 400.
    list->SetPosition(Point3D_f32(50, 100, 0));
    list->SetSize(300, 200);
    auto* section = Add(list, new KryGUIListBoxSection("rows"));
    section->m_Size = Point2D_f32(300, 100);
    Add(section, new GUISpriteWidget("row", "textures\\gui_kry.tex", 10, 20, 10));
    // The fade band at the list's bottom edge (at the frame's offset).
    auto bottomBands = [&](const std::vector<Quad>& quads) {
        return std::count_if(quads.begin(), quads.end(),
                             [](const Quad& q) { return q.m_Y1 == 100 + 100 + 200 - 13 && q.m_Y2 == 400; });
    };
    list->RenderAt(0, 100, 100, 0, nullptr);
    const auto& queue = m_Drawer->m_DeferredWidgets;
    // Only entries for the list itself are counted, since a sprite inside a frame, such as the
    // row, can be in the queue as well.
    EXPECT_EQ(std::count_if(queue.begin(), queue.end(), [&](const auto& r) { return r.m_Widget == list; }), 1);
    // The quads are kept in a variable because reading them empties the recording, and both the
    // row and the band are looked for in the same drawing.
    std::vector<Quad> now = DrawnQuads();
    const std::vector<s32> sprites = SpritesOf(now);
    EXPECT_NE(std::find(sprites.begin(), sprites.end(), 10), sprites.end()) << "the row at once";
    EXPECT_EQ(bottomBands(now), 0);
    m_Drawer->DrawDeferredWidgets(0, nullptr);
    EXPECT_EQ(bottomBands(DrawnQuads()), 1) << "the band in the pass";
    // Outside any frame both come at once.
    RefPtr<KryGUIListBox> loose(new KryGUIListBox("loose"));
    // With no frame and an offset of 0, y 200 puts the bottom edge at 200 + 200 = 400 again, so
    // the same band test fits both lists.
    loose->SetPosition(Point3D_f32(150, 200, 0));
    loose->SetSize(300, 200);
    loose->RenderAt(0, 0, 0, 0, nullptr);
    EXPECT_TRUE(m_Drawer->m_DeferredWidgets.empty());
    EXPECT_EQ(bottomBands(DrawnQuads()), 1);
}

// --- buttons ------------------------------------------------------------------------------------

class Buttons : public KryTest::DrawerTest {
protected:
    // The button's body: the untextured quad of the pointed bar.
    const Quad* Body(const std::vector<Quad>& quads) {
        // The result points into this member, which keeps the quads alive after the call. The next
        // call replaces them, so a value needed later has to be copied out first.
        m_Plain = Plain(quads);
        return m_Plain.empty() ? nullptr : &m_Plain.front();
    }
    std::vector<Quad> m_Plain;
};

TEST_F(Buttons, AButtonWithoutParametersIsANormalButtonInTheLooksColours) {
    RefPtr<GUIButton> button(new GUIButton("b", 100, 100, 0, 0, 1, true, false, 200, 40));
    struct Case {
        bool m_Enabled;
        u32 m_Body;
    };
    // The colours 0xFF32353E and 0xFF424242 multiplied by the white filter and by white.
    for (const Case& c : {Case{true, 0xFD30333Cu}, Case{false, 0xFD404040u}}) {
        // A multiplication takes the product of two channels and drops the low 8 bits, so even
        // white costs a little: 255 * 255 / 256 gives 254, and a second time 253 = 0xFD. In the
        // same way 0x32 goes through 0x31 to 0x30, and 0x42 ends at 0x40.
        button->m_Enabled = c.m_Enabled;
        m_Drawer->DrawButton(button.Get(), 0, 0, 0, 0, nullptr);
        const std::vector<Quad> quads = DrawnQuads();
        const Quad* body = Body(quads);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->m_Left, c.m_Body);
        // 47 high, centred on the widget's 40, between its pointed ends 26 in.
        EXPECT_FLOAT_EQ(body->m_X1, 126);
        EXPECT_FLOAT_EQ(body->m_X2, 274);
        // Half of 47 on either side of the button's middle at 100 + 20 = 120 gives 96.5 and 143.5,
        // so the body stands out 3.5 above and below the widget.
        EXPECT_FLOAT_EQ(body->m_Y1, 96.5f);
        EXPECT_FLOAT_EQ(body->m_Y2, 143.5f);
        const std::vector<s32> sprites = SpritesOf(quads);
        EXPECT_NE(std::find(sprites.begin(), sprites.end(), 90), sprites.end()) << "the slanted edge cap";
    }
}

TEST_F(Buttons, PressingMovesANormalButtonDownAndDisablingTakesItsHighlight) {
    RefPtr<GUIButton> button(new GUIButton("b", 100, 100, 0, 0, 1, true, false, 200, 40));
    // Sprite 85 is the button's shadow, and the top byte of its colour is the alpha. The result 0
    // means that no such quad was drawn.
    auto shadowAlpha = [&](const std::vector<Quad>& quads) {
        for (const Quad& q : quads)
            if (SpriteOf(q) == 85) return q.m_Left >> 24;
        return 0u;
    };
    auto highlights = [&](const std::vector<Quad>& quads) {
        return std::count_if(quads.begin(), quads.end(), [&](const Quad& q) {
            const s32 n = SpriteOf(q);
            return n >= 114 && n <= 125;
        });
    };
    m_Drawer->DrawButton(button.Get(), 0, 0, 0, 0, nullptr);
    std::vector<Quad> quads = DrawnQuads();
    // The number is copied here because the next call of Body replaces the quads it came from.
    const f32 top = Body(quads)->m_Y1;
    EXPECT_EQ(shadowAlpha(quads), 0xFFu);
    EXPECT_EQ(highlights(quads), 0);
    button->m_Pressed = true;
    m_Drawer->DrawButton(button.Get(), 0, 0, 0, 0, nullptr);
    quads = DrawnQuads();
    // The whole body moves down 5 pixels, and the shadow under it becomes fainter, from 0xFF to
    // 0xA6.
    EXPECT_FLOAT_EQ(Body(quads)->m_Y1, top + 5);
    EXPECT_EQ(shadowAlpha(quads), 0xA6u);
    EXPECT_GT(highlights(quads), 0) << "a pressed button is lit";
    // The press is taken back first, so that the highlight found next can come only from the
    // hover.
    button->m_Pressed = false;
    button->m_Hover = 1;
    m_Drawer->DrawButton(button.Get(), 0, 0, 0, 0, nullptr);
    EXPECT_GT(highlights(DrawnQuads()), 0) << "hovered";
    // The hover value stays at 1, so this shows that being disabled outweighs it.
    button->m_Enabled = false;
    m_Drawer->DrawButton(button.Get(), 0, 0, 0, 0, nullptr);
    EXPECT_EQ(highlights(DrawnQuads()), 0) << "a disabled button gets no highlight";
    // A mini button (type 11) does not move when pressed.
    auto* mini = Add(button.Get(), new KryGUIButtonParam("style"));
    // The type is read from the parameter object when the button is drawn, so the same button
    // turns into a mini button here. Its own sprite, 1177, makes its quad easy to find; y must be
    // 100 in both states, where a normal button would go down by 5.
    mini->m_ButtonType = 11;
    mini->SetTexture(m_Skin);
    mini->SetSpriteId(1177);
    button->m_Enabled = true;
    button->m_Hover = 0;
    for (bool pressed : {false, true}) {
        button->m_Pressed = pressed;
        m_Drawer->DrawButton(button.Get(), 0, 0, 0, 0, nullptr);
        for (const Quad& q : DrawnQuads())
            if (SpriteOf(q) == 1177) EXPECT_FLOAT_EQ(q.m_Y1, 100) << "pressed " << pressed;
    }
}

TEST_F(Buttons, ProgressAndTheHiddenButton) {
    RefPtr<GUIButton> button(new GUIButton("b", 0, 0, 0, 0, 1, true, false, 400, 40));
    auto* param = Add(button.Get(), new KryGUIButtonParam("style"));
    // Without the pointed end the body begins at the button's own left edge, x 0 here, and not 26
    // pixels further in.
    param->m_SharpLeftEnd = false;
    param->SetProgress(0.25f);
    m_Drawer->DrawButton(button.Get(), 0, 0, 0, 0, nullptr);
    const std::vector<Quad> bars = Plain(DrawnQuads());
    // Drawing order matters below: the bar in the inactive colours lies underneath and the active
    // one comes over it. The assertion also guards the two index accesses.
    ASSERT_GE(bars.size(), 2u);
    // First the inactive colours, then the active ones; the left end square.
    EXPECT_EQ(bars[0].m_Left, 0xFE462629u);
    EXPECT_EQ(bars[1].m_Left, 0xFD30333Cu);
    EXPECT_FLOAT_EQ(bars[0].m_X1, 0);
    // Below 0 the anim timer hides the button and its children.
    Add(button.Get(), new GUISpriteWidget("child", "textures\\gui_kry.tex", 12, 0, 0));
    button->m_AnimTimer = -0.1f;
    m_Drawer->DrawButton(button.Get(), 0, 0, 0, 0, nullptr);
    // The child would leave sprite 12 among the quads, so an empty result covers the button and
    // its child together.
    EXPECT_TRUE(DrawnQuads().empty());
}

// --- frames -------------------------------------------------------------------------------------

TEST_F(GameDrawer, AFrameWithoutParametersAndOneOfNegativeSize) {
    RefPtr<GUIFrame> frame(ShownFrame());
    frame->m_FilterColor = Color(0xFFFFFFFFu);
    const KryFrameStyle s = m_Drawer->MakeFrameStyle(frame.Get());
    EXPECT_EQ(s.m_Style, 0);
    EXPECT_TRUE(s.m_PaperTreatment && s.m_PaperBorder && !s.m_CornerDecoration);
    EXPECT_EQ(s.m_PaperBorderCorners, 0x0F);
    // The alpha 0xFE is the mark of one multiplication by the white filter, 255 * 255 / 256 = 254.
    // The other channels lose one as well: 0xFFCDBA92 becomes 0xFECCB991, the decoration's value.
    EXPECT_EQ(s.m_OuterBackground.m_Value, 0xFE575757u);
    EXPECT_EQ(s.m_InnerBackground.m_Value, 0xFE343530u);
    EXPECT_EQ(s.m_Decoration.m_Value, 0xFECCB991u);
    // Cross-fading custom backgrounds: the previous one's share eased from the blend.
    auto* param = Add(frame.Get(), new KryGUIFrameParam("style"));
    // The weights 0, 0.5 and 1 are points that the easing leaves where they are, so the test fixes
    // the ends and the middle of the curve but not its shape between them.
    for (const auto& [blend, weight] : {std::pair{0.5f, 0.5f}, std::pair{1.0f, 1.0f}, std::pair{0.0f, 0.0f}}) {
        param->m_BackgroundBlend = blend;
        EXPECT_FLOAT_EQ(m_Drawer->MakeFrameStyle(frame.Get()).m_CrossFade, weight);
    }
    // A frame of negative size draws only its contents and the deferred parts.
    frame->RemoveObject(param, kGuiWidgets);
    // A negative width is enough; the height stays positive.
    frame->SetSize(-1, 300);
    auto* box = Add(frame.Get(), new GUICheckbox("box", 10, 10, 0, 100, 30));
    box->m_Checked = true;
    // The test never starts the deferred pass itself. The check mark can appear only if DrawFrame
    // runs the pass at its end, even for a frame whose own look is left out.
    m_Drawer->DrawFrame(frame.Get(), 0, 0, 0, 0, nullptr);
    const std::vector<s32> sprites = SpritesOf(DrawnQuads());
    EXPECT_NE(std::find(sprites.begin(), sprites.end(), 148), sprites.end()) << "the mark, from the pass";
    for (s32 n : sprites) EXPECT_FALSE((n >= 1 && n <= 4) || (n >= 29 && n <= 44)) << "no border or ornament: " << n;
}

// --- check boxes and scroll bars ------------------------------------------------------------------

TEST_F(GameDrawer, ACheckBoxCentresItsBoxOnItsHeight) {
    RefPtr<GUICheckbox> box(new GUICheckbox("box", 50, 100, 0, 200, 10));
    // The box is taller than the widget, so centring gives it a negative margin: 100 + (10 - 22) /
    // 2 = 94.
    m_Drawer->DrawCheckboxBox(box.Get(), 0, 0, 0, 0, nullptr);
    const std::vector<Quad> fills = Plain(DrawnQuads());
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].m_Left, KryGUIDrawerBase::kDarkField);
    EXPECT_FLOAT_EQ(fills[0].m_Y1, 94) << "22 pixels, 6 above its top";
    EXPECT_FLOAT_EQ(fills[0].m_X2 - fills[0].m_X1, 22);
}

class ScrollThumbs : public KryTest::DrawerTest {
protected:
    // The hot spots let the caps mark the thumb's ends exactly. Cap 149 has its hot spot at its
    // top, so its upper edge is the thumb's start; cap 150 is 4 high with the hot spot 4 down, so
    // its lower edge is the thumb's end.
    Metrics SkinMetrics(u32 n) const override {
        if (n == 149) return {10, 4, 5, 0};
        if (n == 150) return {10, 4, 5, 4};
        if (n == 151) return {10, 8, 5, 0};
        return {8, 8, 0, 0};
    }
    // The thumb's extent along the bar: from its top cap to its bottom cap.
    std::pair<f32, f32> Thumb() {
        // These extreme values remain if a cap is not drawn, and then no expected position can
        // match.
        f32 top = 1e9f, bottom = -1e9f;
        for (const Quad& q : DrawnQuads()) {
            const s32 n = SpriteOf(q);
            if (n == 149) top = q.m_Y1;
            if (n == 150) bottom = q.m_Y2;
        }
        return {top, bottom};
    }
};

TEST_F(ScrollThumbs, TheThumbsLengthAndPlace) {
    // The track runs from 1 to 201. For 50 of 100 shown at position 50, the length is 200 * 50 /
    // 100 = 100 and the start 1 + 200 * 50 / 100 = 101. For 4 of 100 the length of 8 is raised to
    // 20, and half of the extra 12 goes before the start: 1 - 6 = -5, ending at 15.
    struct Case {
        u32 m_Total, m_Shown, m_Pos;
        f32 m_Top, m_Bottom;
    };
    // A vertical bar 202 long (track 200) and 24 thick at y = 0.
    const Case cases[] = {
        {1, 1, 0, 1, 25},        // one step: as long as the bar is thick, at the start
        {100, 100, 0, 1, 201},   // everything shown: the whole track
        {100, 50, 50, 101, 201}, // half shown, at the end
        {100, 4, 0, -5, 15},     // 8 long: made 20, starting 6 earlier
    };
    for (const Case& c : cases) {
        RefPtr<GUIScrollbar> bar(new GUIScrollbar("bar", 0, 0, 0, 202, 24));
        bar->m_Vertical = true;
        bar->m_Smooth = false;
        bar->SetResolution(c.m_Total);
        bar->m_Displayed = c.m_Shown;
        bar->m_ScrollPos = c.m_Pos;
        m_Drawer->DrawScrollbarThumb(bar.Get(), 0, 0, 0, 0, nullptr);
        const auto [top, bottom] = Thumb();
        EXPECT_FLOAT_EQ(top, c.m_Top) << c.m_Total << "/" << c.m_Shown;
        EXPECT_FLOAT_EQ(bottom, c.m_Bottom) << c.m_Total << "/" << c.m_Shown;
        EXPECT_FALSE(bar->m_DisplayArrows) << "the game's bars have no arrows";
    }
    // A disabled bar: a fainter track, no thumb.
    RefPtr<GUIScrollbar> bar(new GUIScrollbar("bar", 0, 0, 0, 202, 16));
    bar->m_Enabled = false;
    // This draws the whole bar and not the thumb alone, so a missing cap 149 shows that the drawer
    // itself leaves the thumb out when the bar is disabled.
    m_Drawer->DrawScrollbar(bar.Get(), 0, 0, 0, 0, nullptr);
    const std::vector<Quad> quads = DrawnQuads();
    EXPECT_EQ(Plain(quads).front().m_Left, KryGUIDrawerBase::kDarkFieldDisabled);
    for (const Quad& q : quads) EXPECT_NE(SpriteOf(q), 149);
}

TEST_F(GameDrawer, TheEngineListBoxTakesItsBorderScaleFromItsLabel) {
    // The label is read as a number that scales the border: 2.5 times the 8-pixel sprite is 20.
    // Text that is not a number leaves the scale at 1, so the width stays 8.
    for (const auto& [label, width] : {std::pair{"2.5", 20.0f}, std::pair{"abc", 8.0f}}) {
        RefPtr<GUIListbox> list(new GUIListbox("list", 10, 10, 0, 200, 100));
        list->SetLabel(label);
        m_Drawer->DrawListbox(list.Get(), 0, 0, 0, 0, nullptr);
        bool found = false;
        for (const Quad& q : DrawnQuads())
            if (SpriteOf(q) == 319) {
                found = true;
                EXPECT_FLOAT_EQ(q.m_X2 - q.m_X1, width) << label;
                EXPECT_EQ(q.m_Left, 0xFFFF0000u);
            }
        // The widths are checked only on quads of sprite 319, so without this flag a list that
        // drew no border would pass.
        EXPECT_TRUE(found) << label;
    }
}

// --- separators and tooltips --------------------------------------------------------------------

TEST_F(GameDrawer, SeparatorStylesAndTheirLabels) {
    struct Case {
        const char* m_Label;
        bool m_Vertical;
        s32 m_Style;
        f32 m_Width;
        std::vector<s32> m_Drawn, m_Absent;
    };
    // Style -1 stands for a separator with no parameter object at all, which gets the line made of
    // 126 to 128. Style 8 uses 132 to 137, but loses 134 and 135 when its label does not fit.
    const Case cases[] = {
        {"", false, -1, 400, {126, 127, 128}, {132}},
        {"", false, 8, 400, {132, 133, 134, 135, 136, 137}, {126}},
        // A label wider than the free space allows: the plain style 8 line.
        {"A label much too long for the free space", false, 8, 400, {132, 133, 137}, {134, 135}},
    };
    for (const Case& c : cases) {
        RefPtr<GUISeparator> sep(new GUISeparator("sep", 0, 0, 0, c.m_Vertical, c.m_Width, 20));
        sep->SetLabel(c.m_Label);
        if (c.m_Style >= 0) Add(sep.Get(), new KryGUISeparatorParam("style"))->m_Style = c.m_Style;
        m_Drawer->DrawSeparator(sep.Get(), 0, 0, 0, 0, nullptr);
        const std::vector<s32> sprites = SpritesOf(DrawnQuads());
        for (s32 n : c.m_Drawn)
            EXPECT_NE(std::find(sprites.begin(), sprites.end(), n), sprites.end()) << "'" << c.m_Label << "' style " << c.m_Style << ": " << n;
        for (s32 n : c.m_Absent) EXPECT_EQ(std::find(sprites.begin(), sprites.end(), n), sprites.end()) << c.m_Label << " " << n;
    }
    // Laid into the line a label leaves a gap; a vertical separator shows no label.
    for (const bool vertical : {false, true}) {
        RefPtr<GUISeparator> sep(new GUISeparator("sep", 0, 0, 0, vertical, 400, 20));
        sep->SetLabel("Label");
        m_Drawer->DrawSeparator(sep.Get(), 0, 0, 0, 0, nullptr);
        // The lengths of the line's repeated middle piece, sprite 127, are added up. An unbroken
        // line comes to 392 of the 400, so a sum below 380 means that more than 12 pixels were
        // kept free for the label.
        f32 tiled = 0;
        for (const Quad& q : DrawnQuads())
            if (SpriteOf(q) == 127) tiled += q.m_X2 - q.m_X1;
        if (vertical)
            EXPECT_FLOAT_EQ(tiled, 392) << "the whole line between the caps";
        else
            EXPECT_LT(tiled, 380);
    }
}

TEST_F(GameDrawer, ATooltipsShadowGrowsWithItsSizeAndFadesWithIt) {
    struct Case {
        f32 m_W, m_H, m_Opacity;
        u32 m_Alpha;
    };
    // One long side is enough for the full shadow: 175 by 40 gives 128, against 64 for 40 by 40.
    // It grows no further, since 300 by 300 at opacity 0.5 gives 64, which is half of 128. The
    // opacity scales the result, so 64 becomes 32 in the third case.
    const Case cases[] = {{40, 40, 1, 64}, {175, 40, 1, 128}, {40, 40, 0.5f, 32}, {300, 300, 0.5f, 64}};
    for (const Case& c : cases) {
        m_Drawer->DrawTooltipBackground(c.m_W, c.m_H, Color(0xFF000000u), c.m_Opacity);
        bool found = false;
        for (const Quad& q : DrawnQuads())
            if (SpriteOf(q) == 314) {
                found = true;
                EXPECT_EQ(q.m_Left >> 24, c.m_Alpha) << c.m_W << " x " << c.m_H << " at " << c.m_Opacity;
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(GameDrawer, ADelimitersHeightAndItsLabelsPlace) {
    ToolTipDelimiter line;
    EXPECT_FLOAT_EQ(m_Drawer->GetDelimiterHeight(&line), 4);
    line.m_Label = "label";
    line.m_LabelFontIndex = 8;
    // With a label the height follows the label's font, plus 2 pixels, in place of the fixed 4 of
    // a bare line.
    EXPECT_FLOAT_EQ(m_Drawer->GetDelimiterHeight(&line), f32(m_Drawer->GetFont(8)->GetFontHeight() + 2));
    // The line leaves a gap for the label: centred at 0.5, at the left end at 0.
    for (const auto& [position, lineAtLeftEnd] : {std::pair{0.5f, true}, std::pair{0.0f, false}}) {
        m_Drawer->DrawTooltipDelimiter("label", 8, position, 0, 0, 400, 10, Color(0xFFFFFFFFu), 1, false);
        // The leftmost piece of the line, sprite 302, decides the case. It starts at exactly 0
        // when the label is in the middle, and further right when the label itself takes the left
        // end.
        f32 firstStart = 1e9f;
        for (const Quad& q : DrawnQuads())
            if (SpriteOf(q) == 302) firstStart = std::min(firstStart, q.m_X1);
        EXPECT_EQ(firstStart == 0, lineAtLeftEnd) << position;
    }
}

}  // namespace
