// The launcher's list of widgets: its scroll range in pixels, the wheel and
// the paging keys, which rows take input and are drawn, the row colours and
// its record.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/object_file.h"
#include "engine/core/files/vector_file.h"
#include "launcher/core/lum_widget_listbox.h"
#include "tests/launcher/core/look_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// A row that counts what it is asked to do and where.
class CountedRow : public GUIWidget {
public:
    explicit CountedRow(f32 height) : GUIWidget("row") { m_Size = Point2D_f32(200, height); }
    bool UpdateAt(VekTime, f32, f32 y, f32) override {
        ++m_Updates;
        m_UpdatedAt = y;
        return true;
    }
    bool RenderAt(VekTime, f32, f32, f32, const ClipRect*) override {
        ++m_Renders;
        return true;
    }
    int m_Updates = 0, m_Renders = 0;
    f32 m_UpdatedAt = 0;
};

class WidgetListbox : public LumTest::LookTest {
protected:
    // A 300 x 100 list at (100, 50) with n rows of 40.
    LumWidgetListbox* List(int n) {
        m_List = new LumWidgetListbox("list", 100, 50, 0, 300, 100);
        m_Rows.clear();
        for (int i = 0; i < n; ++i) {
            auto* row = new CountedRow(40);
            // The list takes over this reference; the test keeps one of its own.
            row->AddRef();
            m_Rows.emplace_back(row);
            m_List->AddItem(row, 0, 0);
        }
        m_List->GetScrollbar()->SetSmooth(false);
        return m_List.Get();
    }
    u32 Position() const { return m_List->GetScrollbar()->m_ScrollPos; }
    void Key(u32 key) {
        VekTest::Press(key);
        m_List->UpdateAt(0.01f, 0, 0, 0);
        VekTest::Release(key);
        VekTest::EndFrame();
    }
    RefPtr<LumWidgetListbox> m_List;
    std::vector<RefPtr<CountedRow>> m_Rows;
};

TEST_F(WidgetListbox, ScrollsInPixelsOnlyWhenTheRowsDoNotFit) {
    GUIScrollbar* sb = List(3)->GetScrollbar();
    EXPECT_FLOAT_EQ(m_List->m_TotalHeight, 120);
    EXPECT_TRUE(sb->m_Enabled);
    EXPECT_EQ(sb->m_Total, 130u);
    EXPECT_EQ(sb->m_Displayed, 100u);
    EXPECT_EQ(sb->GetRange(), 30);

    sb = List(2)->GetScrollbar();
    EXPECT_FALSE(sb->m_Enabled);
    EXPECT_EQ(sb->m_Displayed, 0u);
    // The wheel over the rows only lays the list out again.
    VekTest::MoveCursor(150, 80);
    VekTest::Input().m_WheelDelta = -1;
    m_List->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(Position(), 0u);
    EXPECT_TRUE(VekTest::Input().m_InputBlocked) << "the wheel was taken";
}

TEST_F(WidgetListbox, TheWheelAndThePagingKeysMoveTheView) {
    List(6);  // 240 pixels of rows: total 250, range 150
    Key(0x22);
    EXPECT_EQ(Position(), 80u) << "a page is the displayed height less 20";
    Key(0x22);
    EXPECT_EQ(Position(), 150u) << "clamped at the end";
    Key(0x21);
    EXPECT_EQ(Position(), 70u);
    Key(0x24);
    EXPECT_EQ(Position(), 0u);
    Key(0x23);
    EXPECT_EQ(Position(), 150u);
    // One notch up: 150 pixels back, clamped at the top.
    VekTest::MoveCursor(150, 80);
    VekTest::Input().m_WheelDelta = 1;
    m_List->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(Position(), 0u);
    // Not over the scroll bar's 20 pixels at the right.
    VekTest::EndFrame();
    m_List->GetScrollbar()->SetScrollPosition(150);
    VekTest::MoveCursor(390, 80);
    VekTest::Input().m_WheelDelta = 1;
    m_List->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(Position(), 150u);
}

TEST_F(WidgetListbox, OnlyRowsInViewTakeInputAndAreDrawnOverTheirColours) {
    List(4);
    m_List->m_FirstItemColor = Color(0xFF000001u);
    m_List->m_OddItemColor = Color(0xFF000002u);
    m_List->m_EvenColor = Color(0xFF000003u);
    m_List->m_BackgroundColor = Color(0xFF000004u);
    m_List->m_ShowFrame = false;
    m_List->UpdateAt(0.01f, 0, 0, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_Rows[i]->m_Updates, i < 3 ? 1 : 0) << i;
    EXPECT_FLOAT_EQ(m_Rows[1]->m_UpdatedAt, 90) << "the second slot starts 40 below the list's top";
    m_List->RenderAt(0, 0, 0, 0, nullptr);
    std::vector<LumTest::Quad> q = DrawnQuads();
    ASSERT_GE(q.size(), 3u);
    EXPECT_EQ(q[0].m_Color, 0xFF000001u);
    EXPECT_EQ(q[1].m_Color, 0xFF000002u);
    EXPECT_EQ(q[2].m_Color, 0xFF000003u);

    // Scrolled by exactly one row: the first slot ends at the view's top and is left out.
    m_List->GetScrollbar()->SetScrollPosition(40);
    m_List->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(m_Rows[0]->m_Updates, 1);
    EXPECT_EQ(m_Rows[3]->m_Updates, 1);
    m_List->RenderAt(0, 0, 0, 0, nullptr);
    q = DrawnQuads();
    EXPECT_EQ(m_Rows[0]->m_Renders, 1);
    EXPECT_EQ(q[0].m_Color, 0xFF000002u);
    EXPECT_EQ(q[2].m_Color, 0xFF000002u) << "first, odd, even, odd";
    EXPECT_FLOAT_EQ(q[0].m_Y1, 50);

    // Cleared: no rows, the background fills the box.
    m_List->Clear();
    EXPECT_EQ(m_List->m_Selected, -1);
    m_List->RenderAt(0, 0, 0, 0, nullptr);
    q = DrawnQuads();
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q[0].m_Color, 0xFF000004u);
}

TEST_F(WidgetListbox, ItsRecordKeepsColoursFrameAndFont) {
    List(0);
    m_List->m_EvenColor = Color(0x12345678u);
    m_List->m_ShowFrame = false;
    RefPtr<VectorFile> file(VectorFile::Create());
    {
        BasicSerializator out(file.Get(), false);
        ASSERT_TRUE(out.SaveHierarchy(m_List.Get()));
    }
    RefPtr<VectorFile> in(VekTest::FileOf(VekTest::BytesOf(file.Get())));
    GUIWidget* raw = LoadGUIWidget(in.Get());
    RefPtr<GUIWidget> loaded(raw);
    if (raw) raw->Release();
    auto* list = VekCast<LumWidgetListbox>(loaded.Get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_EvenColor.m_Value, 0x12345678u);
    EXPECT_FALSE(list->m_ShowFrame);
    EXPECT_NE(list->GetFont(), nullptr);
    EXPECT_FALSE(list->GetScrollbar()->m_Enabled);
}

}  // namespace
