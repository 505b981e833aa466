#include "compat/video/video_source.h"

#include <algorithm>
#include <cstring>

namespace video {

int MemorySource::Read(void* buffer, int count) {
    if (count <= 0 || !buffer) return 0;
    int64_t n = std::min<int64_t>(count, int64_t(m_Bytes.size()) - m_Position);
    if (n <= 0) return 0;
    std::memcpy(buffer, m_Bytes.data() + m_Position, size_t(n));
    m_Position += n;
    return int(n);
}

void MemorySource::Seek(int64_t position) { m_Position = std::clamp<int64_t>(position, 0, int64_t(m_Bytes.size())); }

}  // namespace video
