// The scroll bar and the list box that owns one: the clamps of the setters,
// the spring of smooth scrolling, the thumbstick, the arrows and the thumb,
// and the list's rows, clicks and keys.

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_scrollbar.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Vek;
using Strings = std::vector<std::string>;

class ScrollbarTest : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Drawer = VekTest::UseTestDrawer();
        m_Log = new EventLog();
        m_Bar = m_Log->Add(new GUIScrollbar("bar", 10, 10, 0, 150, 15));
        VekTest::MoveCursor(900, 700);
    }
    void Frame(VekTime dt = 0.016f) {
        m_Log->UpdateAt(dt, 0, 0, 0);
        VekTest::EndFrame();
    }
    void Click(s32 x, s32 y) {
        VekTest::MoveCursor(x, y);
        VekTest::Press(VK_LBUTTON);
        Frame();
        VekTest::Release(VK_LBUTTON);
        Frame();
    }
    using EventLog = VekTest::EventLog;
    VekTest::TestDrawer* m_Drawer = nullptr;
    RefPtr<EventLog> m_Log;
    GUIScrollbar* m_Bar = nullptr;
};

TEST_F(ScrollbarTest, SettersKeepThePositionInRange) {
    m_Bar->m_Total = 10;
    m_Bar->m_Displayed = 3;
    m_Bar->SetSmooth(false);
    m_Bar->SetScrollPosition(50);
    EXPECT_EQ(m_Bar->GetScrollPosition(), 7u);
    m_Bar->SetResolution(5);
    EXPECT_EQ(m_Bar->GetScrollPosition(), 2u);
    m_Bar->SetResolution(10);
    m_Bar->SetScrollPosition(7);
    // Not beyond the new total: the position stays.
    m_Bar->SetResolution(8);
    EXPECT_EQ(m_Bar->GetScrollPosition(), 7u);
    m_Bar->SetResolution(0);
    EXPECT_EQ(m_Bar->GetResolution(), 1u);
    // Through the property, as the editor sets it.
    m_Bar->SetResolution(10);
    EXPECT_TRUE(GUIScrollbar::StaticGetClass()->FindValueProperty("Scroll Pos")->SetValueString(m_Bar, "99"));
    EXPECT_EQ(m_Bar->m_ScrollPos, 7u);
}

TEST_F(ScrollbarTest, TheSpringReportsEachElementAndReachesFour) {
    m_Bar->m_Displayed = 1;
    m_Bar->SetScrollPosition(4);
    std::vector<u32> reported;
    for (int i = 0; i < 200 && m_Bar->m_Animating; ++i) {
        Frame();
        const u32 p = m_Bar->GetScrollPosition();
        if (m_Bar->m_Animating) {
            // Element 4 shows exactly from a smooth position of 3.625 on.
            EXPECT_EQ(p == 4, m_Bar->m_SmoothPosition >= 3.625f) << m_Bar->m_SmoothPosition;
            EXPECT_EQ(p, u32(m_Bar->m_SmoothPosition + 0.375f));
        }
        if (reported.empty() || reported.back() != p) reported.push_back(p);
    }
    EXPECT_FALSE(m_Bar->m_Animating);
    EXPECT_EQ(reported, (std::vector<u32>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m_Bar->m_SmoothPosition, 4.0f);
    EXPECT_TRUE(m_Log->m_Heard.empty()) << "setters notify nobody";
}

TEST_F(ScrollbarTest, TheStickScrollsHalfAnElementPerFrame) {
    RefPtr<VekController> pad(new VekController());
    VekTest::Input().m_ActiveController = pad.Get();
    pad->m_RightStickY = 0.25f;
    m_Bar->SetSmooth(false);
    m_Bar->m_InputFlags = 0;
    m_Bar->m_ScrollPos = 5;
    // Neither pad navigation nor input flag 4: the stick is not the bar's.
    Frame(0.1f);
    EXPECT_EQ(m_Bar->GetScrollPosition(), 5u);
    VekTest::Input().m_PadNavigation = 1;
    std::vector<u32> positions;
    for (int i = 0; i < 4; ++i) {
        Frame(0.1f);
        positions.push_back(m_Bar->GetScrollPosition());
    }
    // Up on a vertical bar scrolls toward 0, one element every second frame.
    EXPECT_EQ(positions, (std::vector<u32>{5, 4, 4, 3}));
    EXPECT_NEAR(m_Bar->m_PadRemainder, 0, 1e-5);
    // The frame gate: no frame around the bar, no stick.
    m_Bar->m_InputFlags = kScrollbarStickOverFrame;
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(m_Bar->GetScrollPosition(), 3u);
    EXPECT_TRUE(m_Log->m_Heard.empty());
}

TEST_F(ScrollbarTest, AStickAtRestLeavesASmoothScrollRunning) {
    RefPtr<VekController> pad(new VekController());
    VekTest::Input().m_ActiveController = pad.Get();
    VekTest::Input().m_PadNavigation = 1;
    m_Bar->m_InputFlags = 0;
    m_Bar->SetScrollPosition(4);
    for (int i = 0; i < 200 && m_Bar->m_Animating; ++i) Frame();
    EXPECT_EQ(m_Bar->GetScrollPosition(), 4u);
}

TEST_F(ScrollbarTest, ArrowsStepOnceAndStopAtTheEnds) {
    m_Bar->m_Displayed = 3;
    m_Bar->SetSmooth(false);
    // Vertical (150, 15) at (10, 10): arrows at y 10..25 and 145..160.
    Click(15, 15);
    EXPECT_EQ(m_Bar->m_ScrollPos, 0u);
    EXPECT_TRUE(m_Log->m_Heard.empty());
    Click(15, 150);
    EXPECT_EQ(m_Bar->m_ScrollPos, 1u);
    EXPECT_EQ(m_Log->m_Heard, (Strings{"GUINotify bar"}));
    m_Bar->m_ScrollPos = 7;
    Click(15, 150);
    EXPECT_EQ(m_Bar->m_ScrollPos, 7u);
    EXPECT_EQ(m_Log->m_Heard.size(), 1u);
    // A parent that refuses stops the update of the frame.
    m_Log->m_Accept = false;
    VekTest::MoveCursor(15, 15);
    VekTest::Press(VK_LBUTTON);
    EXPECT_FALSE(m_Bar->UpdateAt(0.016f, 0, 0, 0));
    EXPECT_EQ(m_Bar->m_ScrollPos, 6u);
}

TEST_F(ScrollbarTest, TheThumbStaysFiniteWhenEverythingIsDisplayed) {
    m_Bar->m_Total = 5;
    m_Bar->m_Displayed = 5;
    m_Bar->SetSmooth(false);
    EXPECT_EQ(m_Bar->GetThumbStep(), 0.0f);
    for (TextRect r : {m_Drawer->GetScrollbarThumbRect(m_Bar, 0, 0, 0), m_Bar->GetThumbRect(10, 10, 15, 0)}) {
        EXPECT_TRUE(std::isfinite(r.m_Top) && std::isfinite(r.m_Bottom));
        // Arrows of 15 px: the thumb starts 1 px below the first one.
        EXPECT_FLOAT_EQ(r.m_Top, 26);
    }
    Frame();
    // With a total of 1 the thumb is as long as the bar is thick and no drag starts.
    m_Bar->m_Total = 1;
    m_Bar->m_Displayed = 1;
    const TextRect thumb = m_Drawer->GetScrollbarThumbRect(m_Bar, 0, 0, 0);
    EXPECT_FLOAT_EQ(thumb.m_Bottom - thumb.m_Top, 15);
    VekTest::MoveCursor(15, 30);
    VekTest::Press(VK_LBUTTON);
    Frame();
    EXPECT_FALSE(m_Bar->m_Dragging);
}

TEST_F(ScrollbarTest, AThumbPastTheEndStaysOnItsTrack) {
    // A record may hold a position past the total: the thumb stands at the
    // end of its way, as at the last element, smooth or not.
    m_Bar->m_Total = 10;
    m_Bar->m_Displayed = 2;
    for (bool smooth : {false, true}) {
        m_Bar->SetSmooth(smooth);
        m_Bar->m_ScrollPos = 8;
        m_Bar->m_SmoothPosition = 8;
        const TextRect last = m_Drawer->GetScrollbarThumbRect(m_Bar, 0, 0, 0);
        for (u32 past : {9u, 99u, 4294901760u}) {
            m_Bar->m_ScrollPos = past;
            m_Bar->m_SmoothPosition = f32(past);
            EXPECT_EQ(m_Bar->GetThumbIndex(), 8u) << past;
            EXPECT_FLOAT_EQ(m_Drawer->GetScrollbarThumbRect(m_Bar, 0, 0, 0).m_Top, last.m_Top) << past;
        }
    }
}

TEST_F(ScrollbarTest, TrackAndThumbOfTheInterface) {
    // A vertical (150, 15) bar at (10, 10) covers x 10..25 and y 10..160.
    const TextRect track = m_Drawer->GetScrollbarTrackRect(m_Bar, 0, 0, 0);
    EXPECT_FLOAT_EQ(track.m_Left, 10);
    EXPECT_FLOAT_EQ(track.m_Right, 25);
    EXPECT_FLOAT_EQ(track.m_Top, 10);
    EXPECT_FLOAT_EQ(track.m_Bottom, 160);
    // Track 150 - 2 - 30 = 118; 2 of 10 shown: a thumb of 23.6 moving 11.8 px per element.
    m_Bar->m_Displayed = 2;
    m_Bar->SetSmooth(false);
    m_Bar->m_ScrollPos = 3;
    TextRect thumb = m_Drawer->GetScrollbarThumbRect(m_Bar, 0, 0, 0);
    EXPECT_FLOAT_EQ(thumb.m_Top, 10 + 15 + 1 + 35);
    EXPECT_FLOAT_EQ(thumb.m_Bottom - thumb.m_Top, 23.6f);
    // A horizontal thumb is 15 px high whatever the thickness.
    m_Bar->m_Vertical = false;
    m_Bar->m_Size = Point2D_f32(150, 30);
    thumb = m_Drawer->GetScrollbarThumbRect(m_Bar, 0, 0, 0);
    EXPECT_FLOAT_EQ(thumb.m_Bottom - thumb.m_Top, 15);
}

TEST_F(ScrollbarTest, DraggingTheThumbMovesByElements) {
    m_Bar->m_Displayed = 2;
    m_Bar->SetSmooth(false);
    // Thumb at y 26..49.6; the way from 26 to 26 + 8 x 11.8 = 120.4.
    VekTest::MoveCursor(15, 30);
    VekTest::Press(VK_LBUTTON);
    Frame();
    ASSERT_TRUE(m_Bar->m_Dragging);
    EXPECT_EQ(m_Bar->m_GrabOffset, 4);
    // 45 of the 94 pixels of the way: element 4 of 8.
    VekTest::MoveCursor(15, 26 + 45 + 4);
    Frame();
    EXPECT_EQ(m_Bar->m_ScrollPos, 4u);
    EXPECT_EQ(m_Log->m_Heard, (Strings{"GUINotify bar"}));
    VekTest::MoveCursor(15, 400);
    Frame();
    EXPECT_EQ(m_Bar->m_ScrollPos, 8u);
    VekTest::Release(VK_LBUTTON);
    Frame();
    EXPECT_FALSE(m_Bar->m_Dragging);
}

TEST_F(ScrollbarTest, RecordsOfEveryVersion) {
    m_Bar->m_Total = 12;
    m_Bar->m_Displayed = 4;
    m_Bar->m_ScrollPos = 3;
    m_Bar->m_InputFlags = 9;
    const std::string saved = VekTest::SaveObject(m_Bar);
    RefPtr<GUIScrollbar> loaded = VekTest::LoadObject<GUIScrollbar>(saved);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_Total, 12u);
    EXPECT_EQ(loaded->m_Displayed, 4u);
    EXPECT_EQ(loaded->m_ScrollPos, 3u);
    EXPECT_EQ(loaded->m_InputFlags, 9u);
    EXPECT_EQ(VekTest::SaveObject(loaded.Get()), saved);

    // Version 5 keeps the bar-rect gate as a byte of its own.
    auto record = [](u8 version, u8 gate) {
        VekTest::Bytes b;
        b.U8(version).U32(10).U32(99).U8(1).U8(1).U32(0xFF112233u).U32(2).U8(0);
        if (version == 5) b.U8(gate);
        return VekTest::ObjectFile("GUIScrollbar", "old", VekTest::WidgetBlockV1(0, 0, 150, 15, 0, "") + b.Data());
    };
    loaded = VekTest::LoadObject<GUIScrollbar>(record(5, 1));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_InputFlags, u32(kScrollbarStickOverFrame | kScrollbarStickOverBar));
    EXPECT_EQ(loaded->m_ScrollPos, 99u) << "stored raw";
    EXPECT_FALSE(loaded->m_Smooth);
    loaded = VekTest::LoadObject<GUIScrollbar>(record(4, 0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_InputFlags, u32(kScrollbarStickOverFrame));
    VekTest::LogCapture log;
    EXPECT_FALSE(VekTest::LoadObject<GUIScrollbar>(record(7, 0)));
}

// --- list box ---------------------------------------------------------------------

class ListboxTest : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Drawer = VekTest::UseTestDrawer();
        m_Font = new Font("rows16");
        m_Font->m_FontHeight = 16;
        m_Log = new VekTest::EventLog();
        m_List = m_Log->Add(new GUIListbox("list", 100, 100, 0, 200, 96));
        m_List->SetFont(m_Font.Get());
        m_List->GetScrollbar()->SetSmooth(false);
        VekTest::MoveCursor(900, 700);
    }
    void Frame() {
        m_Log->UpdateAt(0.016f, 0, 0, 0);
        VekTest::EndFrame();
    }
    void Tap(u32 key) {
        VekTest::Press(key);
        Frame();
        VekTest::Release(key);
        VekTest::EndFrame();
    }
    void Fill(int n) {
        for (int i = 0; i < n; ++i) m_List->AddItem(("row " + std::to_string(i)).c_str(), "x", uintptr_t(i));
    }
    u32 ScrollPos() const { return m_List->GetScrollbar()->GetScrollPosition(); }
    VekTest::TestDrawer* m_Drawer = nullptr;
    RefPtr<Font> m_Font;
    RefPtr<VekTest::EventLog> m_Log;
    GUIListbox* m_List = nullptr;
};

TEST_F(ListboxTest, RowsAreOneAndAHalfLinesHigh) {
    EXPECT_EQ(m_List->GetRowHeight(), 24u);
    m_List->SetSize(200, 100);
    EXPECT_EQ(m_List->GetSize().m_Y, 96);
    // A partly shown last row counts: 96 / 24 + 1.
    EXPECT_EQ(m_List->GetVisibleRows(), 5u);
    // The scroll bar runs along the right edge, 16 px thick.
    const GUIScrollbar* sb = m_List->GetScrollbar();
    EXPECT_EQ(sb->m_Position, Point3D_f32(282, 102, 0));
    EXPECT_EQ(sb->GetSize(), Point2D_f32(92, 16));
    // Without a font: rows of 10, one visible row, and clicks select nothing.
    m_List->SetFont(nullptr);
    EXPECT_EQ(m_List->GetRowHeight(), 10u);
    EXPECT_EQ(m_List->GetVisibleRows(), 1u);
    Fill(3);
    VekTest::MoveCursor(150, 105);
    Tap(VK_LBUTTON);
    EXPECT_EQ(m_List->m_Selected, -1);
}

TEST_F(ListboxTest, KeysMoveTheSelectionAndTheView) {
    Fill(3);
    GUIWidget::SetFocusedWidget(m_List);
    // Three rows fit: the scroll bar stays off and Page Down goes to the last row.
    EXPECT_FALSE(m_List->GetScrollbar()->m_Enabled);
    Tap(0x22);
    EXPECT_EQ(m_List->m_Selected, 2);
    EXPECT_EQ(ScrollPos(), 0u);
    m_List->m_Selected = -1;
    // Up with nothing selected selects the first row.
    Tap(0x26);
    EXPECT_EQ(m_List->m_Selected, 0);
    EXPECT_EQ(m_Log->m_Heard, (Strings{"GUISelection list", "GUISelection list"}));
    // The focus code, then one list code per key.
    EXPECT_EQ(m_Drawer->m_Events, (std::vector<s32>{14, 16, 16}));
    Tap(0x0D);
    EXPECT_EQ(m_Log->m_Heard.back(), "GUINotify list");

    // Ten rows, five visible: the view follows a selection that leaves it.
    Fill(7);
    EXPECT_TRUE(m_List->GetScrollbar()->m_Enabled);
    for (int i = 0; i < 5; ++i) Tap(0x28);
    EXPECT_EQ(m_List->m_Selected, 5);
    EXPECT_EQ(ScrollPos(), 1u);
    Tap(0x23);
    EXPECT_EQ(m_List->m_Selected, 9);
    EXPECT_EQ(ScrollPos(), 5u) << "clamped to total - displayed";
    Tap(0x21);
    EXPECT_EQ(m_List->m_Selected, 4);
    EXPECT_EQ(ScrollPos(), 4u);
    Tap(0x24);
    EXPECT_EQ(m_List->m_Selected, 0);
    EXPECT_EQ(ScrollPos(), 0u);
    // A list without the focus ignores the keys.
    GUIWidget::SetFocusedWidget(nullptr);
    Tap(0x28);
    EXPECT_EQ(m_List->m_Selected, 0);
}

// Every row fits: End selects the last and scrolls none away.
TEST_F(ListboxTest, EndInAListThatFitsKeepsItsFirstRows) {
    Fill(3);
    GUIWidget::SetFocusedWidget(m_List);
    Tap(0x23);
    EXPECT_EQ(m_List->m_Selected, 2);
    EXPECT_EQ(ScrollPos(), 0u);
}

TEST_F(ListboxTest, AnEmptyListKeepsNothingSelected) {
    GUIWidget::SetFocusedWidget(m_List);
    for (u32 key : {0x26u, 0x28u, 0x21u, 0x22u, 0x24u, 0x23u}) {
        Tap(key);
        EXPECT_EQ(m_List->m_Selected, -1) << key;
    }
    // Every key still reports a selection.
    EXPECT_EQ(m_Log->m_Heard.size(), 6u);
}

TEST_F(ListboxTest, ClicksSelectRowsAndADoubleClickActivates) {
    Fill(3);
    // Row 1 from y 124 to 148.
    VekTest::MoveCursor(150, 130);
    Tap(VK_LBUTTON);
    EXPECT_EQ(m_List->m_Selected, 1);
    EXPECT_EQ(GUIWidget::GetFocusedWidget(), m_List);
    // The same row again: nothing; the second press is a double click.
    Tap(VK_LBUTTON);
    EXPECT_EQ(m_Log->m_Heard, (Strings{"GUISelection list", "GUINotify list"}));
    // A right click selects without the focus and tells it apart.
    VekTest::MoveCursor(150, 150);
    Tap(VK_RBUTTON);
    EXPECT_EQ(m_List->m_Selected, 2);
    EXPECT_EQ(m_Log->m_Heard.back(), "GUIAltNotify list");
    // Below the last row, or over the scroll bar's strip: nothing.
    const size_t heard = m_Log->m_Heard.size();
    VekTest::MoveCursor(150, 190);
    Tap(VK_RBUTTON);
    VekTest::MoveCursor(285, 130);
    Tap(VK_RBUTTON);
    EXPECT_EQ(m_Log->m_Heard.size(), heard);
    EXPECT_EQ(m_List->m_Selected, 2);

    // Another widget held the focus: the click moves the focus but selects nothing.
    RefPtr<GUIWidget> other(new GUIWidget("other"));
    GUIWidget::SetFocusedWidget(nullptr);
    GUIWidget::SetFocusedWidget(other.Get());
    VekTest::MoveCursor(150, 105);
    VekTest::Press(VK_LBUTTON);
    Frame();
    EXPECT_EQ(m_List->m_Selected, 2);
    EXPECT_EQ(GUIWidget::GetFocusedWidget(), m_List);
    GUIWidget::SetFocusedWidget(nullptr);
}

TEST_F(ListboxTest, TheWheelScrollsAndNewRowsReturnToTheTop) {
    Fill(10);
    VekTest::MoveCursor(150, 130);
    Root::Get()->OnInputEvent(kInputWheel, -3, 0);
    Frame();
    EXPECT_EQ(ScrollPos(), 3u);
    Root::Get()->OnInputEvent(kInputWheel, 9, 0);
    Frame();
    EXPECT_EQ(ScrollPos(), 0u);
    Root::Get()->OnInputEvent(kInputWheel, -3, 0);
    Frame();
    m_List->AddItem(nullptr);
    EXPECT_EQ(ScrollPos(), 0u);
    EXPECT_EQ(m_List->m_Items.back().m_Text, "");
    EXPECT_EQ(m_List->m_Items[4].m_UserData, 4u);
    // The scroll bar's own notifications reach the list's parents through it.
    m_Log->m_Heard.clear();
    VekTest::MoveCursor(290, 185);
    Tap(VK_LBUTTON);
    EXPECT_EQ(ScrollPos(), 1u);
    EXPECT_EQ(m_Log->m_Heard, (Strings{"GUINotify sb"}));
}

TEST_F(ListboxTest, ARecordKeepsTheLookNotTheRows) {
    Fill(2);
    m_List->m_FilterColor = Color(0xFF102030u);
    m_List->m_Enabled = false;
    m_List->SetFont(nullptr);
    const std::string saved = VekTest::SaveObject(m_List);
    RefPtr<GUIListbox> loaded = VekTest::LoadObject<GUIListbox>(saved);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->m_Items.empty());
    EXPECT_EQ(loaded->m_Selected, -1);
    EXPECT_EQ(loaded->m_FilterColor.m_Value, 0xFF102030u);
    EXPECT_FALSE(loaded->m_Enabled);
    EXPECT_FALSE(loaded->GetScrollbar()->m_Enabled);
    EXPECT_EQ(loaded->GetScrollbar()->m_Position, Point3D_f32(282, 102, 0));
}

}  // namespace
