// The drawer registry: one reference per listed drawer, the current drawer
// and its fallback to the default look, lookups by class name.

#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_proto_drawer.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::TestDrawer;

class GUIDrawerTest : public VekTest::GuiTest {};

TEST_F(GUIDrawerTest, ListHoldsOneReferencePerDrawer) {
    auto* a = new TestDrawer();
    auto* b = new TestDrawer();
    a->AddRef();
    IGUIDrawer::Register(a);
    IGUIDrawer::Register(b);
    IGUIDrawer::Register(b);  // already listed: no second reference
    EXPECT_EQ(IGUIDrawer::GetHead(), b);
    EXPECT_EQ(b->m_Next, a);
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(b->GetRefCount(), 1);

    a->Unregister();
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->m_Next, nullptr);
    IGUIDrawer::UnregisterAll();  // deletes b
    EXPECT_EQ(IGUIDrawer::GetHead(), nullptr);
    a->Release();
}

TEST_F(GUIDrawerTest, TheDefaultDrawerComesOnlyFromGetCurrentWithOneWarning) {
    VekTest::LogCapture log;
    // No factory: the class name alone makes no default drawer.
    EXPECT_EQ(IGUIDrawer::FindDrawer("GUIProtoDrawer"), nullptr);
    EXPECT_EQ(IGUIDrawer::GetHead(), nullptr);

    IGUIDrawer* fallback = IGUIDrawer::GetCurrent();
    ASSERT_NE(VekCast<GUIProtoDrawer>(fallback), nullptr);
    EXPECT_EQ(GUIProtoDrawer::Get(), fallback);
    EXPECT_EQ(IGUIDrawer::GetHead(), fallback);
    EXPECT_EQ(IGUIDrawer::GetCurrent(), fallback);
    EXPECT_EQ(log.Count("GUIDrawer was requested when none was set as current. ProtoDrawer was created and set as "
                        "default."),
              1);
    // Listed now, so the name finds it.
    EXPECT_EQ(IGUIDrawer::FindDrawer("GUIProtoDrawer"), fallback);
    EXPECT_EQ(fallback->GetTooltipDelay(), 0.5f);

    // None current again: a fresh one, warned about once more.
    IGUIDrawer::SetCurrent(nullptr);
    IGUIDrawer* fresh = IGUIDrawer::GetCurrent();
    EXPECT_NE(fresh, fallback);
    EXPECT_EQ(GUIProtoDrawer::Get(), fresh);
    EXPECT_EQ(log.Count("GUIDrawer was requested when none was set as current"), 2);
}

TEST_F(GUIDrawerTest, CurrentIsPreparedWhenSet) {
    TestDrawer* d = VekTest::UseTestDrawer();
    EXPECT_EQ(d->m_Prepared, 1);
    EXPECT_EQ(IGUIDrawer::GetCurrent(), d);
    {
        ScopedGUIDrawer scope(nullptr);
        EXPECT_EQ(IGUIDrawer::GetCurrentIfSet(), nullptr);
    }
    EXPECT_EQ(IGUIDrawer::GetCurrentIfSet(), d);
    EXPECT_EQ(d->m_Prepared, 2);
}

TEST_F(GUIDrawerTest, FindDrawerMakesOnlyDrawers) {
    ASSERT_NE(Class::FindClass("GUIButton"), nullptr);
    // A widget class is no drawer: nothing is made (a button would have
    // asked for the current drawer and made the default one) or listed.
    EXPECT_EQ(IGUIDrawer::FindDrawer("GUIButton"), nullptr);
    EXPECT_EQ(IGUIDrawer::FindDrawer("NoSuchDrawer"), nullptr);
    EXPECT_EQ(IGUIDrawer::GetHead(), nullptr);
    EXPECT_EQ(IGUIDrawer::GetCurrentIfSet(), nullptr);
}

TEST_F(GUIDrawerTest, TheApplicationsDefaultDrawerIsReused) {
    IGUIDrawer* first = IGUIDrawer::InstallDefaultDrawer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(IGUIDrawer::InstallDefaultDrawer(), first);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(IGUIDrawer::GetCurrent(), first);
}

}  // namespace
