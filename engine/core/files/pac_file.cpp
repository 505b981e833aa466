#include "engine/core/files/pac_file.h"

#include "engine/core/files/memory_span.h"
#include "engine/core/object/class.h"
#include "engine/core/root/log.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace Vek {

VEK_IMPLEMENT_CLASS(PacFile, "PacFile", ClassSpec<PacFile>().UnnamedOnly().Base<File>())

// Memory-bound on large entries: wide vectors where the processor has them.
// (Not under ThreadSanitizer, whose run time is not ready when the clone
// resolver runs at load time.) 128 bytes a step as four vectors of 32 (two
// each where the processor has 16-byte ones): the loop is not vectorised at
// this optimisation level by itself. Each step loads before it stores, so the
// destination may be the source itself.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void CopyInverted(void* destination, const void* source, size_t count) {
    typedef u8 Block __attribute__((vector_size(32)));
    constexpr size_t kStep = 4 * sizeof(Block);
    const u8* s = static_cast<const u8*>(source);
    u8* d = static_cast<u8*>(destination);
    size_t i = 0;
    for (; i + kStep <= count; i += kStep) {
        Block a, b, c, e;
        std::memcpy(&a, s + i, sizeof a);
        std::memcpy(&b, s + i + 32, sizeof b);
        std::memcpy(&c, s + i + 64, sizeof c);
        std::memcpy(&e, s + i + 96, sizeof e);
        a = ~a;
        b = ~b;
        c = ~c;
        e = ~e;
        std::memcpy(d + i, &a, sizeof a);
        std::memcpy(d + i + 32, &b, sizeof b);
        std::memcpy(d + i + 64, &c, sizeof c);
        std::memcpy(d + i + 96, &e, sizeof e);
    }
    for (; i < count; ++i) d[i] = u8(~s[i]);
}

void InvertBytes(void* data, size_t count) { CopyInverted(data, data, count); }

namespace {

// Reads from this size on go from the archive straight into the destination,
// past the stream's buffer.
constexpr u32 kDirectReadBytes = 16u << 10;
// The mapping tells read ranges apart by blocks of this size.
constexpr u32 kBlockShift = 14;

// Every live mapping, for the drop; a mapping leaves it before it is
// unmapped. Never destroyed: packages may outlive the static objects.
struct Mappings {
    std::mutex m_Mutex;
    std::vector<const PacMapping*> m_Live;
};
Mappings& LiveMappings() {
    static Mappings* mappings = new Mappings;
    return *mappings;
}
// A mapping was read since the last drop, and when the last read was.
std::atomic<bool> g_AnyRead{false};
std::atomic<PacMapping::Clock::rep> g_LastRead{0};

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
    m->m_ReadWords = size_t(((m->m_Size >> kBlockShift) + 64) / 64);
    m->m_ReadBlocks.reset(new std::atomic<u64>[m->m_ReadWords]);
    for (size_t i = 0; i < m->m_ReadWords; ++i) m->m_ReadBlocks[i].store(0, std::memory_order_relaxed);
    Mappings& live = LiveMappings();
    std::lock_guard<std::mutex> lock(live.m_Mutex);
    live.m_Live.push_back(m.get());
    return m;
}

PacMapping::~PacMapping() {
    {
        Mappings& live = LiveMappings();
        std::lock_guard<std::mutex> lock(live.m_Mutex);
        live.m_Live.erase(std::find(live.m_Live.begin(), live.m_Live.end(), this));
    }
    munmap(const_cast<u8*>(m_Data), size_t(m_Size));
    close(m_Fd);
}

bool PacMapping::MarkRead(u64 offset, u32 count) const {
    bool all = true;
    const u64 last = (offset + count - 1) >> kBlockShift;
    for (u64 block = offset >> kBlockShift; block <= last; ++block) {
        const u64 bit = u64(1) << (block % 64);
        if (!(m_ReadBlocks[block / 64].fetch_or(bit, std::memory_order_relaxed) & bit)) all = false;
    }
    return all;
}

bool PacMapping::ReadAgain(u64 offset, void* destination, u32 count) const {
    if (count == 0 || offset + count > m_Size || !MarkRead(offset, count)) return false;
    // Pages past the file's current end would fault: the archive must still
    // hold the range now, not only when it was mapped.
    struct stat st {};
    if (fstat(m_Fd, &st) != 0 || u64(st.st_size) < offset + count) return false;
    CopyInverted(destination, m_Data + offset, count);
    m_Mapped.store(true, std::memory_order_relaxed);
    g_LastRead.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    g_AnyRead.store(true, std::memory_order_release);
    return true;
}

void PacMapping::DropPages() {
    Mappings& live = LiveMappings();
    std::lock_guard<std::mutex> lock(live.m_Mutex);
    g_AnyRead.store(false, std::memory_order_relaxed);
    // A read running meanwhile maps its pages again: they go with the next
    // drop. Every range reads first into its reader's memory again.
    for (const PacMapping* m : live.m_Live) {
        for (size_t i = 0; i < m->m_ReadWords; ++i) m->m_ReadBlocks[i].store(0, std::memory_order_relaxed);
        if (m->m_Mapped.exchange(false, std::memory_order_acq_rel))
            madvise(const_cast<u8*>(m->m_Data), size_t(m->m_Size), MADV_DONTNEED);
    }
}

void PacMapping::DropPagesWhenQuiet(Clock::time_point now) {
    if (!g_AnyRead.load(std::memory_order_acquire)) return;
    const Clock::time_point last{Clock::duration(g_LastRead.load(std::memory_order_relaxed))};
    if (now - last >= kQuietTime) DropPages();
}

PacFile* PacFile::Create(const VekString& archivePath, u32 offset, u32 size,
                         std::shared_ptr<const PacMapping> mapping) {
    auto* f = new PacFile;
    f->m_Mapping = std::move(mapping);
    f->m_Offset = offset;
    f->m_Size = size;
    if (f->m_Mapping) return f;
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
    const int fd = m_Mapping ? m_Mapping->Descriptor() : m_File.Handle() ? fileno(m_File.Handle()) : -1;
    if (fd < 0) {
        std::memset(destination, 0, u32(n));
        return 0;
    }
    if (u32(n) >= kDirectReadBytes) {
        // The stream's own position and buffer stay as they were.
        m_SeekPending = true;
        // A file's first large read (a load, most often the whole entry)
        // comes from the mapping when its range was read before; the later
        // ones of a file read piece by piece (a stream, such as a film) go
        // straight into the destination, so that what a long stream passes
        // through does not gather in the process.
        const bool first = !m_ReadLarge;
        m_ReadLarge = true;
        if (first && m_Mapping && m_Mapping->ReadAgain(at, destination, u32(n))) return n;
        u8* out = static_cast<u8*>(destination);
        got = ReadInvertedAt(fd, at, out, u32(n));
        std::memset(out + got, 0, u32(n) - got);
        return s32(got);
    }
    if (m_Mapping) return s32(ReadBuffered(at, static_cast<u8*>(destination), u32(n)));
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

u32 PacFile::ReadBuffered(u64 at, u8* destination, u32 count) {
    const auto holds = [&] { return at >= m_BufferAt && at + count <= m_BufferAt + m_BufferCount; };
    if (!holds()) {
        if (!m_Buffer) m_Buffer.reset(new u8[kDirectReadBytes]);
        // At most up to the entry's end: the next entry is another file's.
        const u64 end = u64(m_Offset) + u64(m_Size);
        m_BufferAt = at;
        m_BufferCount =
            ReadInvertedAt(m_Mapping->Descriptor(), at, m_Buffer.get(), u32(std::min<u64>(kDirectReadBytes, end - at)));
    }
    const u32 got = holds() ? count : u32(m_BufferAt + m_BufferCount - at);
    std::memcpy(destination, m_Buffer.get() + (at - m_BufferAt), got);
    std::memset(destination + got, 0, count - got);
    return got;
}

s32 PacFile::Seek(s32 offset, s32 origin) {
    if (origin < 0 || origin > 2) return 0;
    s32 before = MemorySpan::Seek(m_Position, s32(m_Size), offset, origin);
    m_SeekPending = true;
    return before;
}

}  // namespace Vek
