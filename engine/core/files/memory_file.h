#pragma once
// A file over a block of memory owned elsewhere; it never grows.

#include "engine/core/files/file.h"

#include <memory>

namespace Vek {

class MemoryFile : public File {
    VEK_DECLARE_CLASS(MemoryFile)
    // Empty: no data, size 0.
    MemoryFile() = default;
    ~MemoryFile() override;

    // Over the caller's block, at position 0. The owner, when given, is held
    // for the file's whole life (it keeps the block alive).
    static MemoryFile* Create(void* data, s32 size, RefObj* owner = nullptr);
    // The same over a block that must not change: writes transfer nothing.
    static MemoryFile* CreateReadOnly(const void* data, s32 size, RefObj* owner = nullptr);
    // Over a read-only block kept alive by a shared holder: files made this
    // way may be opened and released on any thread, since they touch no
    // object's reference count.
    static MemoryFile* CreateReadOnly(const void* data, s32 size, std::shared_ptr<const void> keeper);
    static MemoryFile* Create() { return new MemoryFile; }

    s32 Read(void* destination, u32 count) override;
    s32 Write(const void* source, u32 count) override;
    s32 Seek(s32 offset, s32 origin) override;
    bool IsEOF() override { return m_Data && m_Position >= m_Size; }
    bool IsOpen() override { return true; }
    VekString GetName() override { return m_Name; }
    void SetName(const VekString& name) override { m_Name = name; }

    VekString m_Name;
    u8* m_Data = nullptr;
    s32 m_Size = 0;
    s32 m_Position = 0;
    RefObj* m_Owner = nullptr;
    std::shared_ptr<const void> m_Keeper;
    bool m_ReadOnly = false;
};

}  // namespace Vek
