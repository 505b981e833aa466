/*
 * Passes the video kit's reads and seeks on to an engine file.
 */
#include "engine/platform/media/video_data_source.h"

#include <algorithm>
#include <cstdint>

namespace Vek {

TheoraVekFileDataSource::~TheoraVekFileDataSource() { m_File->Release(); }

int TheoraVekFileDataSource::Read(void* buffer, int count) { return count > 0 ? m_File->Read(buffer, u32(count)) : 0; }

void TheoraVekFileDataSource::Seek(int64_t position) {
    // The file's seek takes a signed 32-bit offset, so larger positions stop at INT32_MAX and
    // negative ones at 0.
    m_File->Seek(s32(std::clamp<int64_t>(position, 0, INT32_MAX)), 0);
}

}  // namespace Vek
