#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/base/gui_proto_drawer.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

class RecordingDrawer : public Vek::IGUIDrawer {
public:
    void* CastTo(const Vek::Class* target) override { return IGUIDrawer::CastTo(target); }
    void PrepareInlineIcons(s32 kind) override { ++m_Prepared; }
    int m_Prepared = 0;
};

class GUIDrawerTest : public ::testing::Test {
protected:
    void TearDown() override {
        Vek::IGUIDrawer::UnregisterAll();
        Vek::IGUIDrawer::SetCurrent(nullptr);
    }
};

TEST_F(GUIDrawerTest, ListHoldsOneReferencePerDrawer) {
    auto* a = new RecordingDrawer();
    auto* b = new RecordingDrawer();
    a->AddRef();
    Vek::IGUIDrawer::Register(a);
    Vek::IGUIDrawer::Register(b);
    Vek::IGUIDrawer::Register(b);  // already listed: no second reference
    EXPECT_EQ(Vek::IGUIDrawer::GetHead(), b);
    EXPECT_EQ(b->m_Next, a);
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(b->GetRefCount(), 1);

    a->Unregister();
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->m_Next, nullptr);
    Vek::IGUIDrawer::UnregisterAll();  // deletes b
    EXPECT_EQ(Vek::IGUIDrawer::GetHead(), nullptr);
    a->Release();
}

TEST_F(GUIDrawerTest, CurrentIsPreparedAndFallsBackToTheProtoDrawer) {
    auto* d = new RecordingDrawer();
    Vek::IGUIDrawer::Register(d);
    Vek::IGUIDrawer::SetCurrent(d);
    EXPECT_EQ(d->m_Prepared, 1);
    EXPECT_EQ(Vek::IGUIDrawer::GetCurrent(), d);

    Vek::IGUIDrawer::SetCurrent(nullptr);
    VekTest::LogCapture log;
    Vek::IGUIDrawer* fallback = Vek::IGUIDrawer::GetCurrent();
    ASSERT_NE(Vek::VekCast<Vek::GUIProtoDrawer>(fallback), nullptr);
    EXPECT_EQ(Vek::GUIProtoDrawer::Get(), fallback);
    EXPECT_EQ(Vek::IGUIDrawer::GetHead(), fallback);
    EXPECT_EQ(log.Count("GUIDrawer was requested when none was set as current"), 1);
    EXPECT_EQ(Vek::IGUIDrawer::FindDrawer("GUIProtoDrawer"), fallback);
    EXPECT_EQ(Vek::IGUIDrawer::FindDrawer("NoSuchDrawer"), nullptr);
}

}  // namespace
