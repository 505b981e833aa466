#pragma once
// A file over a growable byte array that it owns; it has no name.

#include "engine/core/files/file.h"

#include <vector>

namespace Vek {

class VectorFile : public File {
    VEK_DECLARE_CLASS(VectorFile)
    VectorFile() = default;

    static VectorFile* Create() { return new VectorFile; }

    s32 Read(void* destination, u32 count) override;
    // Grows the array (zero-filled) when the write runs past its end.
    s32 Write(const void* source, u32 count) override;
    s32 Seek(s32 offset, s32 origin) override;
    bool IsEOF() override { return m_Position >= s32(m_Data.size()); }
    bool IsOpen() override { return true; }
    VekString GetName() override { return VekString(); }
    void SetName(const VekString&) override {}

    std::vector<u8> m_Data;
    s32 m_Position = 0;
};

}  // namespace Vek
