// Each widget kind of the game's look in its states (normal, hovered,
// pressed, disabled, focused), drawn on the OpenGL device (offscreen) from
// the game's built packages and read back; also a frame opening like a
// book, a tooltip, the shortcut help and the input glyphs inside a text.
// The pictures are kept in the test folder of the build (look_*.png).

#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_key_select_box.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_separator.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "game/gui/dialogs/kry_gui_shortcuts.h"
#include "game/gui/kry_icon_helper.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/game/gui/look_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Vek;

// The same colour that Picture clears to by default, so Changed against it counts the pixels
// something was drawn on. The two have to stay equal.
constexpr u32 kBack = 0xFF182028u;

class LookStates : public KryTest::LookGl {
protected:
    // Chosen in the constructor, as the base's SetUp already needs the size.
    LookStates() {
        m_Width = 800;
        m_Height = 600;
    }
    void TearDown() override {
        // The pad mode and the focus are global and several tests leave them set, so they are
        // undone here, while the GUI state still exists.
        UsePad(false);
        GUIWidget::SetFocusedWidget(nullptr);
        KryTest::LookGl::TearDown();
    }
    static void UsePad(bool on) {
        InputState& input = VekTest::Input();
        input.m_PadInput = on ? 1 : 0;
        input.m_PadCursorCounter = 0;
    }
    // One brightness value for a rectangle, with green weighing most. The bare background (24, 32,
    // 40) gives 7.2 + 18.88 + 4.4, about 30.5.
    f32 Luma(const std::vector<u32>& px, int x1, int y1, int x2, int y2) const {
        f32 r = 0, g = 0, b = 0;
        Mean(px, x1, y1, x2, y2, r, g, b);
        return 0.3f * r + 0.59f * g + 0.11f * b;
    }
    // The first row from y1 down in the column whose pixel is bright (the gold edge).
    int FirstBrightRow(const std::vector<u32>& px, int x, int y1, int y2) const {
        for (int y = y1; y < y2; ++y) {
            const u32 p = px[size_t(y) * size_t(m_Width) + size_t(x)];
            if (((p >> 16) & 255) > 150 && ((p >> 8) & 255) > 120) return y;
        }
        // With no bright pixel the result is -1; two failed searches do not pass for a match
        // below, because one side has 205 added.
        return -1;
    }
};

TEST_F(LookStates, ButtonsNormalHoveredPressedDisabledAndFocused) {
    struct State {
        const char* m_Name;
        bool m_Hover, m_Pressed, m_Enabled, m_Pad;
    };
    // The disabled button is also marked as hovered, so the test can show that being disabled wins
    // over the hover.
    const State states[] = {{"Normal", false, false, true, false},
                            {"Hovered", true, false, true, false},
                            {"Pressed", false, true, true, false},
                            {"Disabled", true, false, false, false},
                            {"Focused", true, false, true, true}};
    std::vector<RefPtr<GUIButton>> buttons;
    for (int i = 0; i < 5; ++i) {
        // Button i covers x 280 to 520 and starts at y = 40 + 100 * i, so the same sample moved
        // down by 100 meets the same part of the next button.
        RefPtr<GUIButton> b(new GUIButton(states[i].m_Name, 280, 40 + 100.0f * i, 0, 0, 1, states[i].m_Enabled, false,
                                          240, 40));
        b->SetLabel(states[i].m_Name);
        b->SetFont(m_Drawer->GetFont(7));
        b->m_Hover = states[i].m_Hover ? 1.0f : 0.0f;
        b->m_Pressed = states[i].m_Pressed;
        buttons.push_back(b);
    }
    // The pointer over the hovered one; the focused one is the pad's.
    VekTest::MoveCursor(400, 160);
    std::vector<u32> px = Picture(
        [&] {
            for (int i = 0; i < 5; ++i) {
                // The pad mode is read while drawing, so it is switched between the buttons and
                // one picture can hold both kinds of input.
                UsePad(states[i].m_Pad);
                buttons[size_t(i)]->RenderAt(0, 0, 0, 0, nullptr);
            }
        },
        "look_buttons");
    // The samples lie at the same offset in every row, so differences in brightness come from the
    // button's state and not from its place.
    auto body = [&](int i) { return Luma(px, 320, 50 + 100 * i, 480, 90 + 100 * i); };
    EXPECT_GT(GoldIn(px, 320, 40, 480, 80), 30) << "the caption in gold, centred";
    // Centred: as much of the caption on either side of the middle, and inside the bar.
    const int left = GoldIn(px, 330, 48, 400, 74), right = GoldIn(px, 400, 48, 470, 74);
    // The allowed difference is two fifths of the average: counts of 90 and 110 give 200 / 5 = 40
    // and pass, and a caption pushed to one side does not.
    EXPECT_NEAR(left, right, (left + right) / 5) << "the caption centred";
    // Ten pixels are left free on either side of the buttons' edges at 280 and 520.
    EXPECT_EQ(GoldIn(px, 0, 0, 270, 600) + GoldIn(px, 530, 0, 800, 600), 0) << "nothing beyond the buttons";
    EXPECT_GT(body(1), body(0) + 8) << "hovered is lit";
    EXPECT_GT(body(4), body(1) + 8) << "the pad's focus lights it more";
    // The pressed button is two rows further down, which explains the 200; the 5 is its own shift,
    // measured on the bright edge at x = 320.
    EXPECT_EQ(FirstBrightRow(px, 320, 220, 320), FirstBrightRow(px, 320, 20, 120) + 200 + 5) << "pressed: 5 lower";
    EXPECT_LT(GoldIn(px, 300, 340, 500, 380), 5) << "disabled: grey, and no hover light";
    // Shows again that the hover set on the disabled button gives it no light.
    EXPECT_LT(body(3), body(1));
}

TEST_F(LookStates, CheckBoxesNormalHoveredCheckedDisabledAndFocused) {
    struct State {
        const char* m_Name;
        bool m_Checked, m_Hover, m_Enabled, m_Pad;
    };
    // The disabled box is a checked one, so there is a tick to be greyed; the focused box differs
    // from the hovered one in its pad mode alone.
    const State states[] = {{"Normal", false, false, true, false},
                            {"Hovered", false, true, true, false},
                            {"Checked", true, false, true, false},
                            {"Disabled", true, false, false, false},
                            {"Focused", false, true, true, true}};
    std::vector<RefPtr<GUICheckbox>> boxes;
    for (int i = 0; i < 5; ++i) {
        // Each row is 30 high and the box in it 22, centred, so box i starts 4 below the row's
        // top, at y = 54 + 100 * i.
        RefPtr<GUICheckbox> c(new GUICheckbox(states[i].m_Name, 300, 50 + 100.0f * i, 0, 220, 30));
        c->SetLabel(states[i].m_Name);
        c->m_Checked = states[i].m_Checked;
        c->m_Hover = states[i].m_Hover ? 1.0f : 0.0f;
        c->m_Enabled = states[i].m_Enabled;
        // In the look's gold (white would leave no room for the glow).
        c->m_FilterColor = Color(0xFFA89870u);
        boxes.push_back(c);
    }
    std::vector<u32> px = Picture(
        [&] {
            for (int i = 0; i < 5; ++i) {
                UsePad(states[i].m_Pad);
                boxes[size_t(i)]->RenderAt(0, 0, 0, 0, nullptr);
            }
        },
        "look_checkboxes");
    // The box is 22 wide at the left, its outline its edge.
    auto outline = [&](int i) { return Luma(px, 300, 54 + 100 * i, 322, 56 + 100 * i); };
    // Two pixels inside the box on each side, so a gold outline is not taken for a tick.
    auto tick = [&](int i) { return GoldIn(px, 302, 56 + 100 * i, 320, 74 + 100 * i); };
    EXPECT_EQ(tick(0), 0);
    EXPECT_GT(tick(2), 40) << "the gold tick";
    EXPECT_LT(tick(3), 10) << "disabled: the tick greyed";
    // Compares with the background instead of looking for gold: a greyed tick is no longer gold,
    // but its box still has to be drawn.
    EXPECT_GT(Changed(px, 300, 353, 322, 375, kBack), 40) << "but it is there";
    EXPECT_GT(outline(1), outline(0) + 10) << "hovered";
    EXPECT_GT(outline(4), outline(1) + 10) << "the pad's focus glows fully";
    // Starts ten pixels to the right of the box, which ends at 322, so the box itself adds nothing
    // to the count.
    EXPECT_GT(Changed(px, 332, 50, 500, 80, kBack), 60) << "the label beside the box";
}

TEST_F(LookStates, InputAndKeySelectBoxes) {
    const std::string strings = "kry_select_key = \"Press a key\"\nkry_key_used = \"In use\"\nkry_key_bad = \"Not allowed\"\n";
    RefPtr<VectorFile> table(VectorFile::Create());
    table->Write(strings.data(), u32(strings.size()));
    // Writing leaves the position at the end; without going back to the start the table would have
    // nothing to read.
    table->Seek(0, 0);
    Root::Get()->m_StringTable.Load(table.Get());
    auto input = [&](const char* name, f32 y) {
        RefPtr<GUIInputbox> box(new GUIInputbox(name, 40, y, 0, 300, 34));
        box->SetLabel("Hero");
        box->m_FilterColor = Color(0xFFA89870u);
        return box;
    };
    RefPtr<GUIInputbox> normal = input("normal", 40), hovered = input("hovered", 120), focused = input("focused", 200),
                        off = input("off", 280), padded = input("padded", 360);
    // The same glow is set on this box and on the padded one; they differ in the input mode at the
    // time they are drawn, so that alone decides whether it shows.
    hovered->m_HoverGlow = 1;
    padded->m_HoverGlow = 1;
    // Sets the blink to a moment when the caret is visible. Both boxes hold the same text, so the
    // extra white found in the focused one is its caret.
    focused->m_BlinkTimer = 0.9f;
    off->m_Enabled = false;
    auto keys = [&](const char* name, f32 y) {
        // The two messages are given as names from the string table loaded above, not as the texts
        // themselves.
        RefPtr<GUIKeySelectBox> box(new GUIKeySelectBox(name, 420, y, 0, 'Q', 0, "", "", "kry_key_used", "kry_key_bad", 300, 34));
        box->SetLabel("Q");
        return box;
    };
    RefPtr<GUIKeySelectBox> key = keys("key", 40), waiting = keys("waiting", 120), refused = keys("refused", 200);
    // The timer says that a refusal is being shown and the flag that the flashing is in its
    // visible half; both are set by hand as nothing is updated here.
    refused->m_FlashTimer = 1;
    refused->m_Flash = true;
    std::vector<u32> px = Picture(
        [&] {
            for (GUIInputbox* b : {normal.Get(), hovered.Get(), off.Get()}) b->RenderAt(0, 0, 0, 0, nullptr);
            // There is a single focused widget at a time, so the focus is moved just before each
            // box that needs it is drawn.
            GUIWidget::SetFocusedWidget(focused.Get());
            focused->RenderAt(0, 0, 0, 0, nullptr);
            UsePad(true);
            // Drawn between the two switches, so the pad's mode touches this box and none of the
            // others.
            padded->RenderAt(0, 0, 0, 0, nullptr);
            UsePad(false);
            key->RenderAt(0, 0, 0, 0, nullptr);
            GUIWidget::SetFocusedWidget(waiting.Get());
            waiting->RenderAt(0, 0, 0, 0, nullptr);
            GUIWidget::SetFocusedWidget(refused.Get());
            refused->RenderAt(0, 0, 0, 0, nullptr);
        },
        "look_inputs");
    Root::Get()->m_StringTable.Clear();
    // The two topmost rows of a box, kept away from its corners, where the glow of the outline
    // shows.
    auto edge = [&](int y) { return Luma(px, 60, y, 320, y + 2); };
    EXPECT_GT(WhiteIn(px, 45, 45, 200, 70), 20) << "the text";
    EXPECT_NEAR(edge(120), edge(40), 3) << "the mouse's hover gives an input box no glow";
    EXPECT_GT(edge(360), edge(40) + 15) << "the pad's does";
    // Starts 5 below the box's top at 280, the same place where the normal box is searched for its
    // text.
    EXPECT_LT(WhiteIn(px, 45, 285, 200, 310), 5) << "disabled: the text dimmed";
    // A focused box shows its caret after the text.
    EXPECT_GT(WhiteIn(px, 60, 204, 340, 230), WhiteIn(px, 60, 44, 340, 70)) << "the caret";
    auto reddish = [&](int y) {
        return CountIn(px, 430, y, 710, y + 30, [](u32 p) {
            const int r = (p >> 16) & 255, g = (p >> 8) & 255;
            // White text has a green of 255 and fails the second test, so the count takes in red
            // lettering but not an ordinary caption.
            return r > 200 && g < 170;
        });
    };
    EXPECT_GT(WhiteIn(px, 430, 44, 710, 70), 10) << "the key";
    // The counterpart for the last check: a box at rest has no such pixels, so those found in the
    // refused one belong to its message.
    EXPECT_EQ(reddish(44), 0);
    EXPECT_GT(Changed(px, 430, 124, 710, 150, kBack), 80) << "waiting for a key: its prompt";
    EXPECT_GT(reddish(204), 20) << "a key refused: its message in red";
}

TEST_F(LookStates, ScrollBarsSeparatorsAndTooltips) {
    auto bar = [&](const char* name, f32 y) {
        RefPtr<GUIScrollbar> b(new GUIScrollbar(name, 40, y, 0, 300, 16));
        b->m_Vertical = false;
        b->m_Smooth = false;
        b->SetResolution(10);
        b->m_Displayed = 3;
        // Set to zero explicitly, so the three bars start alike and differ only in what is changed
        // below.
        b->m_Highlight = 0;
        return b;
    };
    RefPtr<GUIScrollbar> normal = bar("normal", 40), hovered = bar("hovered", 90), off = bar("off", 140);
    hovered->m_Highlight = 1;
    // Just the enabled flag changes, so a missing thumb is due to that and not to a list that
    // fits.
    off->m_Enabled = false;
    RefPtr<GUISeparator> sep(new GUISeparator("sep", 40, 220, 0, false, 500, 20));
    sep->SetLabel("Quests");
    sep->SetFont(m_Drawer->GetFont(8));
    std::vector<u32> px = Picture(
        [&] {
            for (GUIScrollbar* b : {normal.Get(), hovered.Get(), off.Get()}) b->RenderAt(0, 0, 0, 0, nullptr);
            sep->RenderAt(0, 0, 0, 0, nullptr);
            // The two tooltip calls take a size but no position, so the place comes from the
            // transform; it is saved and put back to leave later drawing where it was.
            const GfxMatrix saved = Graphics::GetTransform();
            Graphics::TranslateTransform(420, 320);
            // The background goes first, as the frame's border would otherwise be covered by it.
            m_Drawer->DrawTooltipBackground(300, 120, Color(0xFF000000u), 1);
            m_Drawer->DrawTooltipFrame(300, 120, Color(0xFF000000u), 1);
            Graphics::SetTransform(saved);
        },
        "look_bars_separators_tooltips");
    const int thumbNormal = GoldIn(px, 40, 40, 340, 56), thumbHovered = GoldIn(px, 40, 90, 340, 106);
    EXPECT_GT(thumbNormal, 60) << "the gold thumb";
    EXPECT_GT(Luma(px, 40, 92, 140, 104), Luma(px, 40, 42, 140, 54)) << "hovered, it glows";
    // The glow may lighten some of the thumb's pixels out of the range counted as gold, so half of
    // the normal count is enough.
    EXPECT_GE(thumbHovered, thumbNormal / 2);
    EXPECT_EQ(GoldIn(px, 40, 140, 340, 156), 0) << "a disabled bar has no thumb";
    // The tolerance is 6 instead of the usual 12, since the track is hardly lighter than the
    // background.
    EXPECT_GT(Changed(px, 40, 140, 340, 156, kBack, 6), 100) << "but its track";
    EXPECT_GT(GoldIn(px, 40, 222, 200, 238), 20) << "the separator's line";
    EXPECT_GT(Changed(px, 260, 218, 330, 244, kBack), 40) << "its label in the middle";
    // The tooltip: a dark box with its gold border and a shadow beyond it.
    f32 r = 0, g = 0, b = 0;
    Mean(px, 470, 360, 670, 400, r, g, b);
    EXPECT_LT(r + g + b, 150) << "dark";
    // The strip ends at y = 318, above the box's top at 320, so the border reaches beyond the size
    // that was asked for.
    EXPECT_GT(GoldIn(px, 410, 310, 730, 318), 60) << "the border";
    // The box ends at x = 720 and y = 440, so the sample lies just outside its corner. It is
    // compared with bare background in the same rows at the far left.
    EXPECT_LT(Luma(px, 725, 450, 735, 455), Luma(px, 10, 450, 20, 455) - 3) << "the shadow at the bottom right";
}

TEST_F(LookStates, AFrameOpensLikeABook) {
    RefPtr<GUIFrame> frame(new GUIFrame("book"));
    frame->SetSize(500, 360);
    frame->m_Position = Point3D_f32(150, 120, 0);
    frame->SetLabel("Pages");
    frame->SetFadeBackground(false);
    frame->m_State = kFrameShown;
    frame->m_Progress = 1;
    std::vector<u32> shown = Picture([&] { frame->RenderAt(0, 0, 0, 0, nullptr); }, "look_frame_shown");
    frame->m_State = kFrameAppearing;
    // State and progress are set by hand and no update runs, so the frame stays at this point of
    // the opening, and later pictures of it can be compared exactly.
    frame->m_Progress = 0.3f;
    std::vector<u32> opening = Picture([&] { frame->RenderAt(0, 0, 0, 0, nullptr); }, "look_frame_opening");
    EXPECT_GT(GoldIn(shown, 300, 130, 500, 200), 100) << "the title";
    // Opening it is smaller and fainter; the fold darkens the right page.
    EXPECT_GT(Changed(shown, 150, 120, 160, 480, kBack), Changed(opening, 150, 120, 160, 480, kBack));
    // Looks at a square of 40 by 40 in the middle of the frame, 1600 pixels, to rule out that the
    // fainter picture is simply an empty one.
    EXPECT_GT(Changed(opening, 380, 280, 420, 320, kBack), 200) << "the middle is drawn";

    // The pages come from a target of the screen's pixels and a texel more
    // each way; one rounded up to powers of two shows the same but for the
    // last bit of a few pixels, where the tapered pages are filtered between
    // texels.
    LumSharedRenderTargetBase& target = KryGUIDrawerBase::TransitionTarget();
    // The window is 800 by 600, so one texel more gives 801 and 601, with no rounding up.
    EXPECT_EQ(target.GetTextureWidth(), 801u);
    EXPECT_EQ(target.GetTextureHeight(), 601u);

    // The target stays while transitions follow one another and goes a few
    // updates after the last; the next transition draws the same picture.
    Root* root = Root::Get();
    frame->m_State = kFrameShown;
    // The counter is moved by hand in place of real updates. Two after the last transition the
    // texture is still there, four after it is gone; a shown frame is drawn each time before
    // looking.
    root->m_FrameCounter += 2;
    Picture([&] { frame->RenderAt(0, 0, 0, 0, nullptr); });
    EXPECT_NE(target.GetTexture(), nullptr) << "kept between transitions";
    root->m_FrameCounter += 2;
    Picture([&] { frame->RenderAt(0, 0, 0, 0, nullptr); });
    EXPECT_EQ(target.GetTexture(), nullptr) << "let go at rest";
    frame->m_State = kFrameAppearing;
    // An exact comparison of whole pictures: a target made anew must not carry over or lose
    // anything.
    EXPECT_EQ(Picture([&] { frame->RenderAt(0, 0, 0, 0, nullptr); }), opening);
    EXPECT_NE(target.GetTexture(), nullptr);
    target.FreeTexture();
    // Puts in a target made with other settings, which rounds 800 up to 1024. The width checked
    // after the drawing shows that the drawer used this one and did not replace it.
    target.m_Target = RenderTarget::Create(800, 600, false, true);
    const std::vector<u32> rounded = Picture([&] { frame->RenderAt(0, 0, 0, 0, nullptr); });
    EXPECT_EQ(target.GetTextureWidth(), 1024u);
    int differ = 0, worst = 0;
    for (size_t i = 0; i < opening.size(); ++i) {
        // Counts whole pixels, while worst keeps the largest difference found in one channel,
        // alpha included.
        differ += opening[i] != rounded[i];
        for (int shift : {0, 8, 16, 24})
            worst = std::max(worst, std::abs(int(opening[i] >> shift & 255) - int(rounded[i] >> shift & 255)));
    }
    EXPECT_LE(worst, 1);
    // That is 200 out of 480000 pixels, each of them off by no more than 1 in a channel.
    EXPECT_LT(differ, 200);
}

// A list of button rows scrolled part way: around the list the frame looks as
// it does with an empty list, though the rows are drawn with the frame's
// upper parts, after everything else in it.
TEST_F(LookStates, AScrolledListsRowsStayInsideTheList) {
    RefPtr<GUIFrame> frame(new GUIFrame("rows"));
    frame->SetSize(600, 500);
    frame->m_Position = Point3D_f32(100, 50, 0);
    frame->SetFadeBackground(false);
    frame->m_State = kFrameShown;
    frame->m_Progress = 1;
    RefPtr<KryGUIListBox> list(new KryGUIListBox("list"));
    frame->InsertObject(list.Get(), kGuiWidgets, 1);
    list->SetPosition(Point3D_f32(50, 150, 0));
    list->SetSize(400, 200);
    // Without a header the rows start at the section's top, which keeps the sizes below simple.
    list->m_SectionHeaderHeight = 0;
    RefPtr<KryGUIListBoxSection> section(new KryGUIListBoxSection("rows"));
    list->InsertObject(section.Get(), kGuiWidgets, 1);
    // Twelve rows of 40 make 480, more than twice the list's height of 200, so the list has to
    // scroll.
    section->m_Size = Point2D_f32(400, 480);
    for (int i = 0; i < 12; ++i) {
        RefPtr<KryGUIListBoxButton> row(new KryGUIListBoxButton(VekString("row") + std::to_string(i).c_str()));
        row->m_Position = Point3D_f32(20, 40.0f * f32(i), 0);
        row->SetSize(340, 40);
        row->SetLabel(VekString("Row ") + std::to_string(i).c_str());
        section->InsertObject(row.Get(), kGuiWidgets, 1);
    }
    // The update gets the frame's position as its origin. It has to run before the scrollbar is
    // asked for, as the list works out there whether it needs one.
    list->UpdateAt(0.01f, 100, 50, 0);
    ASSERT_TRUE(list->IsScrollbarShown());
    // Smooth scrolling would need further updates to arrive; without it the new position holds for
    // the very next picture.
    list->m_Scrollbar->m_Smooth = false;
    // 100 is not a multiple of the row height of 40, so the list stops between two rows and its
    // edges cut through rows, which is where a spill would show.
    list->m_Scrollbar->SetScrollPosition(100);
    const std::vector<u32> rows = Picture([&] { frame->RenderAt(0, 0, 0, 0, nullptr); }, "look_list_rows");
    // The frame at (100, 50) and the list at (50, 150) in it put the list at x 150 to 550 and y
    // 200 to 400 on the screen; the sample stays inside that.
    EXPECT_GT(GoldIn(rows, 170, 205, 530, 395), 100) << "the rows in the list";
    // Copied first, because removing a row changes the section's list of widgets while it would be
    // walked through.
    std::vector<RefPtr<GUIWidget>> all(section->m_Widgets.begin(), section->m_Widgets.end());
    for (const auto& w : all) section->RemoveObject(w.Get(), kGuiWidgets);
    // No update runs after the removal, so the layout and the scrollbar stay as they were and the
    // rows are the one thing that differs.
    const std::vector<u32> empty = Picture([&] { frame->RenderAt(0, 0, 0, 0, nullptr); });
    int outside = 0;
    for (int y = 110; y < 540; ++y)
        for (int x = 150; x < 550; ++x) {
            // Skips the list's own lines, where the rows are meant to differ; what remains is 90
            // lines above the list and 140 below.
            if (y >= 200 && y < 400) continue;
            const size_t i = size_t(y) * size_t(m_Width) + size_t(x);
            outside += rows[i] != empty[i];
        }
    EXPECT_EQ(outside, 0) << "rows above or below the list";
}

TEST_F(LookStates, TheShortcutHelpAndTheInputGlyphsInAText) {
    RefPtr<KryGUIShortcuts> shortcuts(new KryGUIShortcuts("shortcuts"));
    // Shown directly, without the input that would normally open it.
    shortcuts->m_Visible = true;
    Font* font = m_Drawer->GetFont(8);
    ASSERT_TRUE(font);
    SpriteInfoArray* icons = m_Drawer->GetInlineIcons();
    auto text = [&](f32 y) {
        // The entries are read at each call, so the glyph drawn for the mark in the text is the
        // one the last PrepareInlineIcons put there.
        font->RenderTextInRect(TextRect{250, y, 750, y + 40}, 0, kTextCenterVertically, "Press \\s9 to strike", Color(0xFFFFFFFFu),
                               1.2f, icons->m_Count, icons->m_Entries);
    };
    std::vector<u32> px = Picture(
        [&] {
            shortcuts->Render(0);
            UsePad(false);
            // The icons do not follow the input by themselves: the mode is set first, then they
            // are prepared, then the text is drawn. Another order would show the previous glyph.
            m_Drawer->PrepareInlineIcons(0);
            text(420);
            UsePad(true);
            m_Drawer->PrepareInlineIcons(0);
            text(480);
        },
        "look_help_and_glyphs");
    // The panel, 930 wide, is cut at the screen's edges; its row holds the key and the help.
    EXPECT_GT(Changed(px, 10, 290, 790, 310, kBack), 200);
    EXPECT_GT(Changed(px, 0, 280, 20, 320, kBack), 20) << "wider than the screen";
    // The keyboard glyph is the mouse's left button (red on white), the pad's the green A.
    auto red = [](u32 p) { return ((p >> 16) & 255) > 160 && ((p >> 8) & 255) < 90; };
    // Green needs a red below 100 and the test for red one above 160, so no pixel can count for
    // both glyphs.
    auto green = [](u32 p) { return ((p >> 8) & 255) > 120 && ((p >> 16) & 255) < 100; };
    EXPECT_GT(CountIn(px, 250, 420, 500, 460, red), 4);
    // Each glyph is also checked for the other's colour, so a text that drew both, or kept the old
    // one, would fail.
    EXPECT_EQ(CountIn(px, 250, 420, 500, 460, green), 0);
    EXPECT_GT(CountIn(px, 250, 480, 500, 520, green), 20);
    EXPECT_EQ(CountIn(px, 250, 480, 500, 520, red), 0);
    // Leaves the drawer's icons with the keyboard's glyphs, as they were prepared for the pad
    // last.
    UsePad(false);
    m_Drawer->PrepareInlineIcons(0);
}

// The game-length frame's freeplay pieces in the built content: the dice
// button shows its die, and each tileset's name sits below its button, where
// the button's face does not cover it.
TEST_F(LookStates, TheFreeplayDiceShowsItsDieAndTheTilesetNamesStandClear) {
    RefPtr<GUIButton> dice(new GUIButton("btn_randomize", 380, 80, 0, 0, 1, true, false, 40, 40));
    RefPtr<KryGUIButtonParam> style(new KryGUIButtonParam("style"));
    style->m_ButtonType = 4;
    // The parameter gives the button a picture of its own from the interface sheet; without the
    // texture the sprite number would have nothing to refer to.
    style->SetTexture(m_Drawer->GetSkin());
    style->SetSpriteId(230);
    dice->InsertObject(style.Get(), kGuiWidgets, 1);
    std::vector<u32> px = Picture([&] { dice->RenderAt(0, 0, 0, 0, nullptr); }, "look_freeplay_dice");
    // Asks for a very light pixel in all three channels; the look's gold, such as (168, 152, 112),
    // is well below each limit.
    auto face = [](u32 p) { return ((p >> 16) & 255) > 225 && ((p >> 8) & 255) > 210 && (p & 255) > 170; };
    EXPECT_GT(CountIn(px, 380, 80, 420, 130, face), 150) << "the die's light face";

    RefPtr<GUIFrame> frame(new GUIFrame("check"));
    // Reads the layout from the built content, so the checks below hold for the frame the game
    // loads and not for one put together here.
    ASSERT_TRUE(frame->Import(0, "frames\\flexiframe_freeplay.proto_frm"));
    Object* tilesets = frame->FindObject("tilesets", nullptr, VEK_GROUP_MULTIPLE);
    ASSERT_TRUE(tilesets);
    for (const char* name : {"maze", "catacombs", "hell"}) {
        auto* entry = VekCast<GUIWidget>(tilesets->FindObject(name, nullptr, VEK_GROUP_MULTIPLE));
        // Stops at a missing entry, because the lines after it would use a null pointer.
        ASSERT_TRUE(entry) << name;
        auto* button = VekCast<GUIWidget>(entry->FindObject("btn", nullptr, VEK_GROUP_MULTIPLE));
        auto* label = VekCast<GUIWidget>(entry->FindObject("label", nullptr, VEK_GROUP_MULTIPLE));
        ASSERT_TRUE(button && label) << name;
        // Positions count from the entry's own corner. A button at y = 0 that is 60 high needs its
        // label at 60 or lower.
        EXPECT_GE(label->m_Position.m_Y, button->m_Position.m_Y + button->m_Size.m_Y) << name << ": the name below";
        // Compared with the entry's height alone, without its position, for the same reason.
        EXPECT_LE(label->m_Position.m_Y + label->m_Size.m_Y, entry->m_Size.m_Y) << name << ": within its entry";
        EXPECT_GE(label->m_Size.m_Y, 24) << name << ": a line of the name";
    }
}

}  // namespace
