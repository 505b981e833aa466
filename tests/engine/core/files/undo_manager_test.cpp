/*
 * Tests UndoManager by capturing a node, changing its fields and restoring it, then comparing
 * fields, entry counts, the current index and log messages. The fixture gives each test a fresh
 * manager and node. A capture is taken before a change, so an undo brings back the captured state
 * and a redo brings back what the undo replaced.
 */
#include "engine/core/files/undo_manager.h"

#include "tests/engine/core/files/serial_test_classes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::SerNode;

// Refuses to be written.
class SaveFails : public Object {
public:
    explicit SaveFails(const VekString& name) : Object(name) {}
    // Succeeds only when loading, so a capture of this object fails at the writing stage.
    bool Serialize(ObjectSerializator* ser) override { return ser->IsLoading(); }
};

struct UndoTest : testing::Test {
    RefPtr<UndoManager> undo{new UndoManager};
    RefPtr<SerNode> node{new SerNode("node")};
};

TEST_F(UndoTest, HistoryKeepsTheNewestThirty) {
    // The loop captures 31 states, 0 to 30, one more than the history keeps, so state 0 is pushed
    // out and indices 0 to 29 remain.
    for (s32 i = 0; i <= 30; ++i) {
        node->m_Value = i;
        undo->CaptureUndo(node.Get());
    }
    EXPECT_EQ(undo->GetEntryCount(), 30);
    EXPECT_EQ(undo->GetCurrentIndex(), 29);
    node->m_Value = 99;
    // The value 99 was never captured, so the first undo gives 30 and the thirtieth gives 1.
    for (s32 want = 30; want >= 1; --want) {
        EXPECT_EQ(undo->RestoreUndo(false), node.Get());
        EXPECT_EQ(node->m_Value, want);
    }
    LogCapture log;
    EXPECT_EQ(undo->RestoreUndo(false), nullptr);
    EXPECT_TRUE(log.Contains("Undo history is empty"));
    EXPECT_EQ(node->m_Value, 1) << "the oldest state (0) is gone";
}

TEST_F(UndoTest, RedoBringsBackTheStateAfterTheChange) {
    node->m_Value = 1;
    node->m_Text = "before";
    undo->CaptureUndo(node.Get());
    node->m_Value = 2;
    node->m_Text = "after";

    LogCapture log;
    // The state "after" was not captured by the test, so the undo itself has to store it or the
    // redo below would have nothing to restore.
    EXPECT_EQ(undo->RestoreUndo(false), node.Get());
    EXPECT_EQ(node->m_Value, 1);
    EXPECT_EQ(node->m_Text, "before");
    EXPECT_TRUE(log.Contains("Undo restored (remaining undo history = 1)"));
    EXPECT_EQ(undo->RestoreUndo(true), node.Get());
    EXPECT_EQ(node->m_Value, 2);
    EXPECT_EQ(node->m_Text, "after");
    EXPECT_TRUE(log.Contains("Redo restored"));
    EXPECT_EQ(undo->RestoreUndo(true), nullptr);
    EXPECT_TRUE(log.Contains("Redo history is empty"));
    // And back again.
    EXPECT_EQ(undo->RestoreUndo(false), node.Get());
    EXPECT_EQ(node->m_Value, 1);
}

TEST_F(UndoTest, ACaptureDropsTheRedoStates) {
    node->m_Value = 1;
    undo->CaptureUndo(node.Get());
    node->m_Value = 2;
    undo->CaptureUndo(node.Get());
    node->m_Value = 3;
    undo->RestoreUndo(false);
    EXPECT_EQ(node->m_Value, 2);
    // The undo stepped back over the second entry, and this capture takes its place. The count is
    // therefore 2 again, and the state with value 3 can no longer be redone.
    undo->CaptureUndo(node.Get());
    EXPECT_EQ(undo->GetEntryCount(), 2);
    LogCapture log;
    EXPECT_EQ(undo->RestoreUndo(true), nullptr);
    EXPECT_TRUE(log.Contains("Redo history is empty"));
}

TEST_F(UndoTest, ReferencesComeBackWhileTheirObjectLives) {
    RefPtr<SerNode> other(new SerNode("other"));
    node->m_Ref = other.Get();
    node->m_Typed = other.Get();
    undo->CaptureUndo(node.Get());
    node->m_Ref = nullptr;
    node->m_Typed = nullptr;
    undo->RestoreUndo(false);
    EXPECT_EQ(node->m_Ref, other.Get());
    EXPECT_EQ(node->m_Typed, other.Get());
    EXPECT_EQ(other->GetRefCount(), 1) << "snapshots hold no references";

    undo->CaptureUndo(node.Get());
    node->m_Ref = node->m_Typed = nullptr;
    // This drops the last reference to other after the capture, so the snapshot names an object
    // that is gone. Restoring must then give null instead of a dangling pointer.
    other = nullptr;
    undo->RestoreUndo(false);
    EXPECT_EQ(node->m_Ref, nullptr);
    EXPECT_EQ(node->m_Typed, nullptr);
}

TEST_F(UndoTest, EntriesOfDestroyedObjectsAreDropped) {
    LogCapture log;
    EXPECT_EQ(undo->RestoreUndo(false), nullptr);
    EXPECT_TRUE(log.Contains("Undo/redo history is empty"));
    undo->CaptureUndo(node.Get());
    {
        RefPtr<SerNode> temp(new SerNode("temp"));
        undo->CaptureUndo(temp.Get());
    }
    // The newest entry belongs to temp, which died with its scope. This call fails but drops that
    // entry, so the next undo reaches the entry of node.
    EXPECT_EQ(undo->RestoreUndo(false), nullptr);
    EXPECT_TRUE(log.Contains("Undo not possible (object no longer available). Remaining history: 1"));
    EXPECT_EQ(undo->GetEntryCount(), 1);
    EXPECT_EQ(undo->RestoreUndo(false), node.Get());
}

TEST_F(UndoTest, FailuresLeaveTheHistory) {
    LogCapture log;
    RefPtr<SaveFails> refuses(new SaveFails("refuses"));
    undo->CaptureUndo(refuses.Get());
    EXPECT_TRUE(log.Contains("UndoManager::CaptureUndo -> refuses serialization failed"));
    EXPECT_EQ(undo->GetEntryCount(), 0);
    EXPECT_EQ(undo->GetCurrentIndex(), -1);

    RefPtr<VekTest::LoadFails> unreadable(new VekTest::LoadFails("unreadable"));
    undo->CaptureUndo(unreadable.Get());
    // The capture succeeded, since LoadFails refuses only loading. The failed restore leaves the
    // entry in place, which is why the index is still 0.
    EXPECT_EQ(undo->RestoreUndo(false), nullptr);
    EXPECT_TRUE(log.Contains(
        "UndoManager::RestoreUndo() -> Something has gone wrong! Please backup your work and exit vek dev"));
    EXPECT_EQ(undo->GetCurrentIndex(), 0);
}

}  // namespace
