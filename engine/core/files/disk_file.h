#pragma once
// A file of the operating system.

#include "engine/core/files/file.h"
#include "engine/core/files/simple_file.h"

namespace Vek {

class DiskFile : public File {
    VEK_DECLARE_CLASS(DiskFile)
    // Unopened, with an empty name.
    DiskFile() = default;

    // Never null: a file that failed to open answers IsOpen false.
    static DiskFile* Create(const VekString& path, const char* mode);

    // Short reads zero-fill the rest of the destination.
    s32 Read(void* destination, u32 count) override;
    s32 Write(const void* source, u32 count) override;
    s32 Seek(s32 offset, s32 origin) override;
    // A file only read tells its size without a move, which would drop its
    // stream's buffer.
    s32 GetSize() override;
    bool IsEOF() override { return m_File.IsEOF(); }
    bool IsOpen() override { return m_File.IsOpen(); }
    VekString GetName() override { return m_Name; }
    void SetName(const VekString& name) override { m_Name = name; }

    VekString m_Name;
    SimpleFile m_File;
};

}  // namespace Vek
