#include "engine/core/files/pac_file.h"

#include "engine/core/files/memory_span.h"
#include "engine/core/object/class.h"
#include "engine/core/root/log.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace Vek {

VEK_IMPLEMENT_CLASS(PacFile, "PacFile", ClassSpec<PacFile>().UnnamedOnly().Base<File>())

// Memory-bound on large entries: wide vectors where the processor has them.
// (Not under ThreadSanitizer, whose run time is not ready when the clone
// resolver runs at load time.) 128 bytes a step as four vectors of 32 (two
// each where the processor has 16-byte ones): the loop is not vectorised at
// this optimisation level by itself.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void InvertBytes(void* data, size_t count) {
    typedef u8 Block __attribute__((vector_size(32)));
    constexpr size_t kStep = 4 * sizeof(Block);
    u8* p = static_cast<u8*>(data);
    size_t i = 0;
    for (; i + kStep <= count; i += kStep) {
        Block a, b, c, d;
        std::memcpy(&a, p + i, sizeof a);
        std::memcpy(&b, p + i + 32, sizeof b);
        std::memcpy(&c, p + i + 64, sizeof c);
        std::memcpy(&d, p + i + 96, sizeof d);
        a = ~a;
        b = ~b;
        c = ~c;
        d = ~d;
        std::memcpy(p + i, &a, sizeof a);
        std::memcpy(p + i + 32, &b, sizeof b);
        std::memcpy(p + i + 64, &c, sizeof c);
        std::memcpy(p + i + 96, &d, sizeof d);
    }
    for (; i < count; ++i) p[i] = u8(~p[i]);
}

namespace {

// Reads from this size on go from the archive straight into the destination,
// past the stream's buffer. (Nothing of the archive is mapped: its pages
// would stay resident in the process, or cost more to map for each read than
// the copy.)
constexpr u32 kDirectReadBytes = 16u << 10;

// Reads count bytes at the archive's offset into destination, inverted; the
// number read (short when the archive was cut since it was opened).
u32 ReadInvertedAt(int fd, u64 offset, u8* destination, u32 count) {
    u32 done = 0;
    while (done < count) {
        const ssize_t got = pread(fd, destination + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += u32(got);
    }
    InvertBytes(destination, done);
    return done;
}

}  // namespace

PacFile* PacFile::Create(const VekString& archivePath, u32 offset, u32 size) {
    auto* f = new PacFile;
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
    u32 got = 0;
    if (u32(n) >= kDirectReadBytes && m_File.Handle()) {
        // The stream's own position and buffer stay as they were.
        m_SeekPending = true;
        u8* out = static_cast<u8*>(destination);
        got = ReadInvertedAt(fileno(m_File.Handle()), at, out, u32(n));
        std::memset(out + got, 0, u32(n) - got);
        return s32(got);
    }
    if (m_SeekPending) {
        m_File.Seek(s64(at), SEEK_SET);
        m_SeekPending = false;
    }
    got = m_File.Read(destination, u32(n));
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
