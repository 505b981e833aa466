#pragma once
// Undo and redo for any reflected object: snapshots of what the object's own
// Serialize writes, kept in memory. All references it keeps are weak.

#include "engine/core/files/object_serializator.h"
#include "engine/core/files/vector_file.h"

#include <memory>
#include <vector>

namespace Vek {

class UndoManager : public ObjectSerializator {
    VEK_DECLARE_CLASS(UndoManager)
    UndoManager() = default;

    static constexpr s32 kDefaultCapacity = 30;

    // Records the object's state before a change; drops the redo states.
    void CaptureUndo(Object* obj);
    // Undo brings back the state before the last change still undoable; redo
    // the state after the change undone last. The restored object, or null.
    Object* RestoreUndo(bool redo);

    void AddChild(Object*, VekGroup) override {}
    void ResetChildren() override {}
    bool IsLoading() override { return m_Loading != 0; }
    u8 GetVersion() override { return 0; }
    File* GetStream() override { return nullptr; }
    u32 SerializeBytes(void* buffer, u32 count) override;
    bool SerializeString(VekString& text) override;
    u32 WriteU32(Object* obj) override;
    bool SerializeObjectPointer(void** slot, const Class* cls) override;
    using ObjectSerializator::SerializeObjectPointer;

    // A state of one object: its bytes and the objects it referred to.
    struct Snapshot {
        RefPtr<VectorFile> m_Bytes{VectorFile::Create()};
        std::vector<WeakPtr<Object>> m_References;
    };
    struct UndoEntry {
        WeakPtr<Object> m_Object;
        WeakPtr<Object> m_Unused;
        // Before the change, and (once undone) after it.
        Snapshot m_Before;
        std::unique_ptr<Snapshot> m_After;
    };

    s32 GetEntryCount() const { return s32(m_History.size()); }
    s32 GetCurrentIndex() const { return m_CurrentIndex; }

    s32 m_PointerIndex = 0;
    std::vector<UndoEntry> m_History;
    s32 m_Capacity = kDefaultCapacity;
    s32 m_CurrentIndex = -1;
    u8 m_Loading = 0;

private:
    bool Write(Object* obj, Snapshot& snapshot);
    bool Read(Object* obj, Snapshot& snapshot);
    Snapshot* m_Snapshot = nullptr;
};

}  // namespace Vek
