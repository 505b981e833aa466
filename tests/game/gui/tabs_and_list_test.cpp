// The tab strip (its tabs' widths, the silent choice of a first tab, its
// saved form) and the sectioned list (its blocks, scroll bar, wheel and
// saved form).

#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_frame.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/gui/widgets/kry_gui_tabs.h"
#include "tests/engine/gui/gui_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// Tests a tab strip and a sectioned list, both as live widgets and as saved records. The strip is
// measured through its computed rectangles, then loses its selected tab. The list tests use a
// derived fixture that places a 300 x 250 list in a frame, fills it with sections and turns the
// wheel over it. Layout and scroll bar values are read after an UpdateAt, since that is where the
// list takes up changed content.
class TabsAndList : public VekTest::GuiGraphicsTest {};

TEST_F(TabsAndList, TabsFitTheirLabelsUnlessGivenAWidthAndAFirstTabIsChosenSilently) {
    RefPtr<KryGUITabs> tabs(new KryGUITabs("tabs"));
    EXPECT_EQ(tabs->GetSelectedTabId(), -1);
    tabs->m_ActiveFont = nullptr;
    tabs->m_InactiveFont = nullptr;
    KryGUITabsTab* fit = tabs->AddTab("fit", 101, "");
    fit->m_PaddingLeft = 3;
    fit->m_PaddingRight = 5;
    KryGUITabsTab* fixed = tabs->AddTab("fixed", 102, "Fixed");
    fixed->m_Width = 80;
    fixed->m_PaddingLeft = 7;
    EXPECT_FLOAT_EQ(tabs->GetTabWidth(fit), 20);
    // A width given to the tab is final: neither the label nor the left padding of 7 is added to
    // the 80.
    EXPECT_FLOAT_EQ(tabs->GetTabWidth(fixed), 80);
    // Bottom-aligned from the left offset; the selected one stands taller.
    tabs->m_Size = {400, 44};
    tabs->SelectTab(102);
    // In a strip 44 high the unselected tab of 30 starts at 14 and the selected one of 36 at 8.
    // The second tab's left edge is the offset 20, plus the first tab's width 20, plus the spacing
    // 10.
    const auto rects = tabs->Layout(0, 0);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0].m_Left, 20);
    EXPECT_FLOAT_EQ(rects[0].m_Top, 44 - 30);
    EXPECT_FLOAT_EQ(rects[1].m_Left, 20 + 20 + 10);
    EXPECT_FLOAT_EQ(rects[1].m_Top, 44 - 36);

    // The selected tab leaves: the first becomes selected without a word to the parents.
    RefPtr<GUIWidget> owner(new GUIWidget("owner"));
    owner->InsertObject(tabs.Get(), kGuiWidgets, 1);
    RefPtr<Texture> sheet(new Texture("sheet"));
    tabs->m_Texture = sheet;
    tabs->RemoveObject(fixed, kGuiObjects);
    // The selection is checked after an update, with tab 101 the only one left to take it.
    tabs->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(tabs->GetSelectedTabId(), 101);
    owner->RemoveObject(tabs.Get(), kGuiWidgets);
}

TEST_F(TabsAndList, TheTabStripsRecordsKeepTheirFieldsAndRefuseNewerVersions) {
    RefPtr<KryGUITabs> tabs(new KryGUITabs("tabs"));
    // Differs from the usual 36, as the spacing of 4 does from the usual 10, so a value missing
    // from the record would show.
    tabs->m_ActiveHeight = 40;
    tabs->m_Spacing = 4;
    KryGUITabsTab* tab = tabs->AddTab("t", 7, "Seven");
    tab->m_Width = 90;
    tab->m_InactiveFrame = 0x11223344u;
    tab->m_Enabled = false;
    RefPtr<KryGUITabs> back = VekTest::LoadObject<KryGUITabs>(VekTest::SaveObject(tabs.Get()));
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->m_ActiveHeight, 40);
    EXPECT_FLOAT_EQ(back->m_Spacing, 4);
    ASSERT_EQ(back->Tabs().size(), 1u);
    KryGUITabsTab* t = back->FindTab(7);
    ASSERT_TRUE(t);
    EXPECT_STREQ(t->m_Label.c_str(), "Seven");
    EXPECT_FLOAT_EQ(t->m_Width, 90);
    EXPECT_EQ(t->m_InactiveFrame, 0x11223344u);
    EXPECT_FALSE(t->m_Enabled);

    const std::string widget = VekTest::WidgetBlockV1(0, 0, 300, 44, 100, "");
    // The four floats are the active height, inactive height, left offset and spacing that the
    // layout test relies on. Both records below share these bytes, so the version byte alone
    // decides whether the load succeeds.
    const std::string fields = VekTest::Bytes().U8(0).U8(0).U32(0).F32(36).F32(30).F32(20).F32(10).Data();
    EXPECT_TRUE(VekTest::LoadObject<KryGUITabs>(
        VekTest::ObjectFile("KryGUITabs", "tabs", widget + VekTest::Bytes().U8(1).Data() + fields)));
    EXPECT_FALSE(VekTest::LoadObject<KryGUITabs>(
        VekTest::ObjectFile("KryGUITabs", "tabs", widget + VekTest::Bytes().U8(2).Data() + fields)));
    // A tab's record has a version byte of its own, checked separately from the strip's.
    EXPECT_FALSE(VekTest::LoadObject<KryGUITabsTab>(
        VekTest::ObjectFile("KryGUITabsTab", "tab", VekTest::Bytes().U8(2).Str("x").Data())));
}

class ListBoxTest : public TabsAndList {
protected:
    void SetUp() override {
        TabsAndList::SetUp();
        m_Frame = new GUIFrame("frame", 0, 0, 0);
        m_Frame->SetSize(600, 600);
        m_List = new KryGUIListBox("list");
        m_List->SetSize(300, 250);
        m_Frame->InsertObject(m_List.Get(), kGuiWidgets, 1);
    }
    // Undoes SetUp in reverse: the list leaves the frame while both are alive, then the references
    // go, and the base class is torn down last.
    void TearDown() override {
        m_Frame->RemoveObject(m_List.Get(), kGuiWidgets);
        m_List = nullptr;
        m_Frame = nullptr;
        TabsAndList::TearDown();
    }
    // The local reference ends on return, so the pointer handed back relies on the list keeping
    // the section.
    KryGUIListBoxSection* Section(f32 height) {
        RefPtr<KryGUIListBoxSection> s(new KryGUIListBoxSection("s"));
        s->m_Size = {300, height};
        m_List->InsertObject(s.Get(), kGuiWidgets, 1);
        return s.Get();
    }
    // Positive notches scroll up. The cursor is first put over the list, and the delta is cleared
    // after the one update so that a later UpdateAt does not scroll again.
    void Wheel(f32 notches) {
        VekTest::MoveCursor(100, 100);
        VekTest::Input().m_WheelDelta = notches;
        m_List->UpdateAt(0.01f, 0, 0, 0);
        VekTest::Input().m_WheelDelta = 0;
        VekTest::EndFrame();
    }
    // Also usable while the bar is hidden, but not after TearDown has dropped the list.
    GUIScrollbar& Bar() { return *m_List->m_Scrollbar; }
    RefPtr<GUIFrame> m_Frame;
    RefPtr<KryGUIListBox> m_List;
};

TEST_F(ListBoxTest, SectionsAndTheirHeadersScrollUnderTheWheelWithinTheirHeight) {
    Section(100);
    KryGUIListBoxSection* second = Section(300);
    m_List->UpdateAt(0.01f, 0, 0, 0);
    // Each section adds a header of 40: 100 + 40 + 300 + 40 = 480. With 250 in view, the furthest
    // scroll position is 480 - 250 = 230.
    EXPECT_FLOAT_EQ(m_List->m_ContentHeight, 480);
    EXPECT_TRUE(m_List->IsScrollbarShown());
    EXPECT_EQ(Bar().m_Total, 480u);
    EXPECT_EQ(Bar().m_Displayed, 250u);

    // Three notches up from 100 stop at the top; one down from 150 goes 75 on, at most to 230.
    Bar().m_ScrollPos = 100;
    // At 75 a notch this asks for 225 up with only 100 to go, so the position must stop at 0 and
    // not wrap round below it.
    Wheel(3);
    EXPECT_EQ(Bar().m_ScrollPos, 0u);
    Bar().m_ScrollPos = 150;
    Wheel(-1);
    EXPECT_EQ(Bar().m_ScrollPos, 225u);
    Wheel(-1);
    EXPECT_EQ(Bar().m_ScrollPos, 230u);

    // A row's change below a hundredth keeps the place; a larger one lays out anew, at the top.
    second->m_Size.m_Y += 0.005f;
    m_List->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(Bar().m_ScrollPos, 230u);
    second->m_Size.m_Y += 0.02f;
    m_List->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(Bar().m_ScrollPos, 0u);

    // Items count from 0, and an index past the last section gives null.
    EXPECT_EQ(m_List->GetItem(1), second);
    EXPECT_EQ(m_List->GetItem(2), nullptr);
}

// Sections taller in sum than the bar's count: its total holds at its largest.
TEST_F(ListBoxTest, ContentPastTheBarsCountKeepsItsTotalAtItsLargest) {
    // One such section would still fit a 32-bit count, but two make 6,000,000,000, above its limit
    // of 4,294,967,295. Converting a float that large straight to u32 is undefined in C++, so the
    // total has to be limited before the conversion.
    Section(3.0e9f);
    Section(3.0e9f);
    m_List->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_TRUE(m_List->IsScrollbarShown());
    EXPECT_EQ(Bar().m_Total, 4000000000u);
}

TEST_F(ListBoxTest, ContentThatFitsHidesTheScrollBarAndDoesNotScroll) {
    Section(160);
    m_List->UpdateAt(0.01f, 0, 0, 0);
    // 160 plus the header's 40, which is less than the 250 in view.
    EXPECT_FLOAT_EQ(m_List->m_ContentHeight, 200);
    EXPECT_FALSE(m_List->IsScrollbarShown());
    Wheel(-2);
    EXPECT_EQ(Bar().m_ScrollPos, 0u);
    // An inactive list shows no scroll bar, whatever its content.
    Section(400);
    // With the new section the content is 640 high and would need the bar, so only the inactive
    // state can be what hides it.
    m_List->m_Active = false;
    m_List->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_FALSE(m_List->IsScrollbarShown());
}

TEST_F(ListBoxTest, TheListsRecordKeepsItsBandsAndRefusesVersionZero) {
    // Zero is a real setting here: it must come back as 0 and not be replaced by the default of
    // 40.
    m_List->m_SectionHeaderHeight = 0;
    m_List->m_FadingAreaHeight = 9;
    m_List->SetScrollbarTopMargin(4);
    m_List->m_SectionHeaderRightMargin = 21;
    RefPtr<KryGUIListBox> back = VekTest::LoadObject<KryGUIListBox>(VekTest::SaveObject(m_List.Get()));
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->m_SectionHeaderHeight, 0);
    EXPECT_FLOAT_EQ(back->m_FadingAreaHeight, 9);
    EXPECT_FLOAT_EQ(back->GetScrollbarTopMargin(), 4);
    EXPECT_FLOAT_EQ(back->m_SectionHeaderRightMargin, 21);
    const std::string widget = VekTest::WidgetBlockV1(0, 0, 300, 250, 0, "");
    // Apart from the version byte this is the same record as the version 1 one below, which loads.
    EXPECT_FALSE(VekTest::LoadObject<KryGUIListBox>(
        VekTest::ObjectFile("KryGUIListBox", "list", widget + VekTest::Bytes().U8(0).U8(1).U8(0).Data())));
    // Version 1 has neither bands nor margins: the defaults stay.
    RefPtr<KryGUIListBox> v1 = VekTest::LoadObject<KryGUIListBox>(
        VekTest::ObjectFile("KryGUIListBox", "list", widget + VekTest::Bytes().U8(1).U8(1).U8(0).Data()));
    ASSERT_TRUE(v1);
    EXPECT_FLOAT_EQ(v1->m_SectionHeaderHeight, 40);
}

}  // namespace
