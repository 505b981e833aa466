#pragma once
// One entry of a ".pac" archive, read on demand from the archive file. The
// stored bytes are inverted; reads give the real bytes. It has no name.

#include "engine/core/files/file.h"
#include "engine/core/files/simple_file.h"


namespace Vek {

class PacFile : public File {
    VEK_DECLARE_CLASS(PacFile)
    // Closed.
    PacFile() = default;

    // Opens its own handle on the archive at the entry; a failure is logged
    // and gives a file whose IsOpen is false. Large reads go from the archive
    // straight into the destination, past the stream's buffer; nothing of
    // the archive stays mapped.
    static PacFile* Create(const VekString& archivePath, u32 offset, u32 size);

    s32 Read(void* destination, u32 count) override;
    s32 Seek(s32 offset, s32 origin) override;
    bool IsEOF() override { return m_Position == s32(m_Size); }
    bool IsOpen() override { return m_File.IsOpen(); }
    VekString GetName() override { return VekString(); }
    void SetName(const VekString&) override {}

    SimpleFile m_File;
    u32 m_Offset = 0;
    u32 m_Size = 0;
    s32 m_Position = 0;
    // The archive handle is not at the entry position (moved on the next stream read).
    bool m_SeekPending = true;
};

// Inverts every byte of the block (the archive's stored form and back).
void InvertBytes(void* data, size_t count);

}  // namespace Vek
