#include "engine/core/files/pac_file.h"

#include "engine/core/files/memory_span.h"
#include "engine/core/object/class.h"
#include "engine/core/root/log.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(PacFile, "PacFile", ClassSpec<PacFile>().UnnamedOnly().Base<File>())

// Memory-bound on large entries: wide vectors where the processor has them.
// (Not under ThreadSanitizer, whose run time is not ready when the clone
// resolver runs at load time.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void InvertBytes(void* data, size_t count) {
    u8* p = static_cast<u8*>(data);
    for (size_t i = 0; i < count; ++i) p[i] = u8(~p[i]);
}

PacFile* PacFile::Create(const VekString& archivePath, u32 offset, u32 size) {
    auto* f = new PacFile;
    f->m_Offset = offset;
    f->m_Size = size;
    if (!f->m_File.Open(archivePath, "rb")) {
        Log(kLogError, "Can't open resource (pac) file %s", archivePath.c_str());
        return f;
    }
    f->m_File.Seek(offset, SEEK_SET);
    return f;
}

s32 PacFile::Read(void* destination, u32 count) {
    // Nothing is read from outside the entry, also after a seek past either end.
    s32 n = MemorySpan::Available(m_Position, s32(m_Size), count);
    if (n <= 0) return 0;
    u32 got = m_File.Read(destination, u32(n));
    m_Position += n;
    // A short read (truncated archive) keeps the handle at the entry position.
    if (got < u32(n)) m_File.Seek(s64(m_Offset) + m_Position, SEEK_SET);
    InvertBytes(destination, got);
    return s32(got);
}

s32 PacFile::Seek(s32 offset, s32 origin) {
    if (origin < 0 || origin > 2) return 0;
    s32 before = MemorySpan::Seek(m_Position, s32(m_Size), offset, origin);
    m_File.Seek(s64(m_Offset) + m_Position, SEEK_SET);
    return before;
}

}  // namespace Vek
