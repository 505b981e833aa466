#include "engine/core/files/memory_file.h"

#include "engine/core/files/memory_span.h"
#include "engine/core/object/class.h"

#include <algorithm>
#include <cstring>

namespace Vek {

VEK_IMPLEMENT_CLASS(MemoryFile, "MemoryFile", ClassSpec<MemoryFile>().UnnamedOnly().Base<File>())

MemoryFile::~MemoryFile() {
    if (m_Owner) m_Owner->Release();
}

MemoryFile* MemoryFile::Create(void* data, s32 size, RefObj* owner) {
    auto* f = new MemoryFile;
    f->m_Data = static_cast<u8*>(data);
    f->m_Size = std::max(size, 0);
    f->m_Owner = owner;
    if (owner) owner->AddRef();
    return f;
}

MemoryFile* MemoryFile::CreateReadOnly(const void* data, s32 size, RefObj* owner) {
    MemoryFile* f = Create(const_cast<void*>(data), size, owner);
    f->m_ReadOnly = true;
    return f;
}

MemoryFile* MemoryFile::CreateReadOnly(const void* data, s32 size, std::shared_ptr<const void> keeper) {
    MemoryFile* f = CreateReadOnly(data, size);
    f->m_Keeper = std::move(keeper);
    return f;
}

s32 MemoryFile::Read(void* destination, u32 count) {
    s32 n = m_Data ? MemorySpan::Available(m_Position, m_Size, count) : 0;
    if (n <= 0) return 0;
    std::memcpy(destination, m_Data + m_Position, size_t(n));
    m_Position += n;
    return n;
}

s32 MemoryFile::Write(const void* source, u32 count) {
    s32 n = m_Data && !m_ReadOnly ? MemorySpan::Available(m_Position, m_Size, count) : 0;
    if (n <= 0) return 0;
    std::memcpy(m_Data + m_Position, source, size_t(n));
    m_Position += n;
    return n;
}

s32 MemoryFile::Seek(s32 offset, s32 origin) {
    if (!m_Data) return 0;
    return MemorySpan::Seek(m_Position, m_Size, offset, origin);
}

}  // namespace Vek
