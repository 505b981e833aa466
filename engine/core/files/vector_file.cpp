/*
 * Serves reads, writes and seeks from one byte array with a single shared position, leaving the
 * range arithmetic of reads and seeks to MemorySpan while Write does its own because it may grow
 * the array.
 */
#include "engine/core/files/vector_file.h"

#include "engine/core/files/memory_span.h"
#include "engine/core/object/class.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Vek {

VEK_IMPLEMENT_CLASS(VectorFile, "VectorFile", ClassSpec<VectorFile>().UnnamedOnly().Base<File>())

s32 VectorFile::Read(void* destination, u32 count) {
    s32 n = MemorySpan::Available(m_Position, s32(m_Data.size()), count);
    if (n <= 0) return 0;
    std::memcpy(destination, m_Data.data() + m_Position, size_t(n));
    m_Position += n;
    return n;
}

s32 VectorFile::Write(const void* source, u32 count) {
    if (count == 0) return 0;
    // A position before the start, or an end past what a file position can
    // address, transfers nothing.
    s64 end = s64(m_Position) + count;
    if (m_Position < 0 || end > std::numeric_limits<s32>::max()) return 0;
    // With 4 bytes held, writing 2 at position 6 grows the array to 8 and leaves bytes 4 and 5
    // zero.
    if (end > s64(m_Data.size())) m_Data.resize(size_t(end), 0);
    std::memcpy(m_Data.data() + m_Position, source, count);
    m_Position = s32(end);
    return s32(count);
}

s32 VectorFile::Seek(s32 offset, s32 origin) {
    return MemorySpan::Seek(m_Position, s32(m_Data.size()), offset, origin);
}

}  // namespace Vek
