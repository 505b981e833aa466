/*
 * Keeps a linear history of object states and moves one step back or forward through it. Write and
 * Read point m_Snapshot at a snapshot and call the object's own Serialize, which calls back into
 * the methods here, with m_Loading giving the direction. Outside such a call m_Snapshot is null
 * and the callbacks transfer nothing. Bytes go to the snapshot's memory file and object references
 * to a separate list, matched up again by order alone. m_CurrentIndex names the entry the next
 * undo restores; the entries after it are for redo.
 */
#include "engine/core/files/undo_manager.h"

#include "engine/core/object/class.h"
#include "engine/core/root/root.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(UndoManager, "UndoManager", ClassSpec<UndoManager>().UnnamedOnly().Base<ObjectSerializator>())

u32 UndoManager::SerializeBytes(void* buffer, u32 count) {
    if (!m_Snapshot) return 0;
    File* f = m_Snapshot->m_Bytes.Get();
    s32 n = m_Loading ? f->Read(buffer, count) : f->Write(buffer, count);
    return n > 0 ? u32(n) : 0;
}

bool UndoManager::SerializeString(VekString& text) {
    if (!m_Snapshot) return false;
    File* f = m_Snapshot->m_Bytes.Get();
    return m_Loading ? f->ReadString(text) : f->WriteString(text);
}

// Puts the reference in the list and nothing in the byte stream, yet reports the 4 bytes of a u32.
// A null object takes an entry too, which keeps the order in step for loading.
u32 UndoManager::WriteU32(Object* obj) {
    if (!m_Snapshot || m_Loading) return 0;
    m_Snapshot->m_References.emplace_back(obj);
    return 4;
}

bool UndoManager::SerializeObjectPointer(void** slot, const Class* cls) {
    if (!slot) return false;
    *slot = nullptr;
    if (!m_Snapshot || !m_Loading) return false;
    const auto& refs = m_Snapshot->m_References;
    if (m_PointerIndex >= s32(refs.size())) return false;
    // The index moves on even when the target is gone, so the references after it still match
    // their slots.
    Object* target = refs[size_t(m_PointerIndex++)].Get();
    if (target) *slot = target->CastTo(cls ? cls : Object::StaticGetClass());
    return *slot != nullptr;
}

bool UndoManager::Write(Object* obj, Snapshot& snapshot) {
    snapshot = Snapshot();
    m_Loading = 0;
    m_Snapshot = &snapshot;
    bool ok = obj->Serialize(this);
    m_Snapshot = nullptr;
    return ok;
}

bool UndoManager::Read(Object* obj, Snapshot& snapshot) {
    // Writing left the position at the end of the bytes, and a state can be read more than once.
    snapshot.m_Bytes->Seek(0, 0);
    m_Loading = 1;
    m_PointerIndex = 0;
    m_Snapshot = &snapshot;
    bool ok = obj->Serialize(this);
    m_Snapshot = nullptr;
    return ok;
}

void UndoManager::CaptureUndo(Object* obj) {
    if (!obj) return;
    // Cuts off the redo entries. With five entries and m_CurrentIndex at 2, three stay and the new
    // one gets index 3.
    m_History.resize(size_t(m_CurrentIndex + 1));
    m_History.emplace_back();
    UndoEntry& entry = m_History.back();
    entry.m_Object = obj;
    m_CurrentIndex = s32(m_History.size()) - 1;
    if (!Write(obj, entry.m_Before)) {
        Root::Get()->Log(kLogError, "UndoManager::CaptureUndo -> %s serialization failed", obj->GetName().c_str());
        m_History.pop_back();
        --m_CurrentIndex;
        return;
    }
    // The oldest entries go first, and the index drops with them to stay on the newest: at a
    // capacity of 30, the 31st capture moves it from 30 back to 29.
    while (s32(m_History.size()) > m_Capacity) {
        m_History.erase(m_History.begin());
        --m_CurrentIndex;
    }
    Root::Get()->Log(kLogInfo, "Undo state saved");
}

Object* UndoManager::RestoreUndo(bool redo) {
    Root* root = Root::Get();
    if (m_History.empty()) return LogFailure(kLogInfo, "Undo/redo history is empty");
    if (redo) {
        if (m_CurrentIndex == s32(m_History.size()) - 1) return LogFailure(kLogInfo, "Redo history is empty");
        // Undo left the index one below the entry it restored, so redo steps up before it reads.
        ++m_CurrentIndex;
    } else if (m_CurrentIndex < 0) {
        return LogFailure(kLogInfo, "Undo history is empty");
    }
    UndoEntry& entry = m_History[size_t(m_CurrentIndex)];
    Object* obj = entry.m_Object.Get();
    if (!obj) {
        m_History.erase(m_History.begin() + m_CurrentIndex);
        root->Log(kLogWarning, "Undo not possible (object no longer available). Remaining history: %d", m_CurrentIndex);
        --m_CurrentIndex;
        return nullptr;
    }
    // Undo keeps the state it leaves, which is the state after the change,
    // for redo to bring back.
    if (!redo) {
        // Written aside and moved in only on success, so a failure leaves the entry and the index
        // as they were.
        auto after = std::make_unique<Snapshot>();
        if (!Write(obj, *after))
            return LogFailure(kLogError, "UndoManager::RestoreUndo -> %s serialization failed", obj->GetName().c_str());
        entry.m_After = std::move(after);
    }
    Snapshot* state = redo ? entry.m_After.get() : &entry.m_Before;
    if (!state || !Read(obj, *state)) {
        root->Log(kLogError,
                  "UndoManager::RestoreUndo() -> Something has gone wrong! Please backup your work and exit vek dev");
        if (redo && !state) --m_CurrentIndex;
        return nullptr;
    }
    obj->PostLoad();
    if (redo) {
        root->Log(kLogInfo, "Redo restored (remaining redo history = %d)", s32(m_History.size()) - m_CurrentIndex);
    } else {
        root->Log(kLogInfo, "Undo restored (remaining undo history = %d)", m_CurrentIndex + 1);
        // Moves down only after the restore, which makes this entry the first one for redo.
        --m_CurrentIndex;
    }
    return obj;
}

}  // namespace Vek
