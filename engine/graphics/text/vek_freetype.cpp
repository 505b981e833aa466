/*
 * Starts and ends the FreeType library and keeps whole font files in memory, counted by reference
 * under their names. A lookup answers from the map or reads the file and stores it once complete.
 * The pointer handed out stays good while other names come and go, since map nodes do not move,
 * and dies with the last release of its own name.
 */
#include "engine/graphics/text/vek_freetype.h"

#include "engine/core/files/file.h"
#include "engine/core/root/root.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Vek {

namespace {

constexpr s32 kMinFontFileBytes = 10;

}  // namespace

VekFreeType::VekFreeType() {
    Root::Get()->Log(kLogInfo, "VekFreeType() -> Init");
    if (FT_Init_FreeType(&m_Library) != 0) {
        m_Library = nullptr;
        Root::Get()->Log(kLogError, "Failed to init FreeType library");
    }
}

VekFreeType::~VekFreeType() {
    // Closes every face still open as well.
    if (m_Library) FT_Done_FreeType(m_Library);
    m_Library = nullptr;
}

const u8* VekFreeType::GetSharedTTFData(const VekString& name, u32& size, bool noNewReference) {
    auto it = m_Shared.find(name);
    if (it != m_Shared.end()) {
        if (!noNewReference) ++it->second.m_RefCount;
        size = u32(it->second.m_Bytes.size());
        return it->second.m_Bytes.data();
    }
    size = 0;
    File* file = Root::Get()->OpenFile(name, true);
    if (!file) return nullptr;
    const s32 length = file->GetSize();
    // Also turns away zero and negative sizes before the cast to size_t below.
    if (length < kMinFontFileBytes) {
        file->Release();
        return nullptr;
    }
    std::vector<u8> bytes(static_cast<size_t>(length));
    if (file->Read(bytes.data(), u32(length)) < length) {
        Root::Get()->Log(kLogError, "VekFreeType: Failed to read file-> %s", name.c_str());
        file->Release();
        return nullptr;
    }
    file->Release();
    // The entry is made only after a full read, so a failed load leaves nothing behind and the
    // next call tries the file again.
    SharedTTFData& shared = m_Shared[name];
    shared.m_RefCount = 1;
    shared.m_Bytes = std::move(bytes);
    size = u32(length);
    return shared.m_Bytes.data();
}

void VekFreeType::ReleaseSharedTTFData(const VekString& name) {
    auto it = m_Shared.find(name);
    if (it == m_Shared.end()) {
        Root::Get()->Log(kLogError, "Someone tried to release SharedTTFData that was not present: %s", name.c_str());
        return;
    }
    // Erasing frees the bytes, so pointers from GetSharedTTFData for this name dangle afterwards.
    if (--it->second.m_RefCount == 0) m_Shared.erase(it);
}

u32 VekFreeType::GetSharedReferenceCount(const VekString& name) const {
    auto it = m_Shared.find(name);
    return it == m_Shared.end() ? 0 : it->second.m_RefCount;
}

}  // namespace Vek
