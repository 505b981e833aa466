#include "engine/core/files/pac_file.h"

#include "engine/core/files/memory_span.h"
#include "engine/core/object/class.h"
#include "engine/core/root/log.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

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

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void CopyInverted(void* __restrict destination, const void* __restrict source, size_t count) {
    u8* d = static_cast<u8*>(destination);
    const u8* s = static_cast<const u8*>(source);
    for (size_t i = 0; i < count; ++i) d[i] = u8(~s[i]);
}

namespace {

// Reads from this size on come from the mapping: one pass over the bytes,
// where the stream's read and the inversion take two.
constexpr u32 kMappedReadBytes = 16u << 10;

}  // namespace

std::shared_ptr<const PacMapping> PacMapping::Map(const VekString& archivePath) {
    const int fd = open(archivePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* data = MAP_FAILED;
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        data = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    std::shared_ptr<PacMapping> m(new PacMapping);
    m->m_Fd = fd;
    m->m_Data = static_cast<const u8*>(data);
    m->m_Size = u64(st.st_size);
    return m;
}

PacMapping::~PacMapping() {
    munmap(const_cast<u8*>(m_Data), size_t(m_Size));
    close(m_Fd);
}

bool PacMapping::ReadInverted(u64 offset, void* destination, u32 count) const {
    // Pages past the file's current end would fault: the archive must still
    // hold the range now, not only when it was mapped.
    struct stat st {};
    if (offset + count > m_Size || fstat(m_Fd, &st) != 0 || u64(st.st_size) < offset + count) return false;
    CopyInverted(destination, m_Data + offset, count);
    // The reader has its copy: the pages leave this process's mapping (the
    // system's file cache keeps them), so that what was ever read from a
    // streamed archive does not stay resident in the process. A fault maps
    // the pages around it too, within aligned blocks of up to 64 KiB: those
    // blocks go as well (inside the mapping; pages map again when read).
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    static const uintptr_t block = std::max<uintptr_t>(page, 64u << 10);
    // Never past the mapping's own pages: memory beyond may be anything.
    const uintptr_t base = uintptr_t(m_Data), last = base + ((uintptr_t(m_Size) + page - 1) & ~(page - 1));
    const uintptr_t begin = std::max(base, uintptr_t(m_Data + offset) & ~(block - 1));
    const uintptr_t end = std::min(last, (uintptr_t(m_Data + offset + count) + block - 1) & ~(block - 1));
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    return true;
}

PacFile* PacFile::Create(const VekString& archivePath, u32 offset, u32 size,
                         std::shared_ptr<const PacMapping> mapping) {
    auto* f = new PacFile;
    f->m_Mapping = std::move(mapping);
    f->m_Offset = offset;
    f->m_Size = size;
    // The handle moves to the entry with the first read that needs it.
    if (!f->m_File.Open(archivePath, "rb")) Log(kLogError, "Can't open resource (pac) file %s", archivePath.c_str());
    return f;
}

s32 PacFile::Read(void* destination, u32 count) {
    // Nothing is read from outside the entry, also after a seek past either end.
    s32 n = MemorySpan::Available(m_Position, s32(m_Size), count);
    if (n <= 0) return 0;
    const u64 at = u64(m_Offset) + u64(m_Position);
    m_Position += n;
    if (m_Mapping && u32(n) >= kMappedReadBytes && m_Mapping->ReadInverted(at, destination, u32(n))) {
        m_SeekPending = true;
        return n;
    }
    if (m_SeekPending) {
        m_File.Seek(s64(at), SEEK_SET);
        m_SeekPending = false;
    }
    u32 got = m_File.Read(destination, u32(n));
    // After a short read (truncated archive) the handle is behind the position.
    if (got < u32(n)) m_SeekPending = true;
    InvertBytes(destination, got);
    return s32(got);
}

s32 PacFile::Seek(s32 offset, s32 origin) {
    if (origin < 0 || origin > 2) return 0;
    s32 before = MemorySpan::Seek(m_Position, s32(m_Size), offset, origin);
    m_SeekPending = true;
    return before;
}

}  // namespace Vek
