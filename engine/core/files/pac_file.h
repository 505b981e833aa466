#pragma once
// One entry of a ".pac" archive, read on demand from the archive file. The
// stored bytes are inverted; reads give the real bytes. It has no name.

#include "engine/core/files/file.h"
#include "engine/core/files/simple_file.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace Vek {

// An archive's bytes mapped read-only, shared by its package and the files
// opened from it (which may outlive the package and live on other threads).
// A range read again since it was last read comes from the mapping in one
// pass; a first read is the caller's (a read into the destination, where
// the mapping's pages would first have to come into the process). The
// pages the mapping brought in stay until the program goes quiet:
// DropPages (or DropPagesWhenQuiet, which the root's frame calls) lets them
// go, and the system's file cache keeps them.
class PacMapping {
public:
    using Clock = std::chrono::steady_clock;
    // No read for this long lets the pages go.
    static constexpr Clock::duration kQuietTime = std::chrono::seconds(2);

    // Null when the archive does not open or cannot be mapped.
    static std::shared_ptr<const PacMapping> Map(const VekString& archivePath);
    ~PacMapping();
    PacMapping(const PacMapping&) = delete;
    PacMapping& operator=(const PacMapping&) = delete;

    // Copies count bytes at offset into destination, inverted (the real
    // bytes), when every block of the range was read since the last drop.
    // False, with nothing written, otherwise (the range counts as read from
    // then on) or when the archive no longer holds the range (it was cut
    // short since it was mapped).
    bool ReadAgain(u64 offset, void* destination, u32 count) const;
    // The archive as it was opened: its files read through it, so they read
    // the same bytes once the path is removed or names another file.
    int Descriptor() const { return m_Fd; }

    // The pages of every mapping read since the last drop leave the process.
    static void DropPages();
    // DropPages once no mapping was read for kQuietTime before now; cheap
    // when nothing was read since the last drop.
    static void DropPagesWhenQuiet(Clock::time_point now = Clock::now());

private:
    PacMapping() = default;
    // Marks the range's blocks read; true when all of them already were.
    bool MarkRead(u64 offset, u32 count) const;

    int m_Fd = -1;
    const u8* m_Data = nullptr;
    u64 m_Size = 0;
    // One bit a block of the archive: read since the last drop.
    mutable std::unique_ptr<std::atomic<u64>[]> m_ReadBlocks;
    size_t m_ReadWords = 0;
    // Pages came in since the last drop.
    mutable std::atomic<bool> m_Mapped{false};
};

class PacFile : public File {
    VEK_DECLARE_CLASS(PacFile)
    // Closed.
    PacFile() = default;

    // Reads the entry through the mapping's descriptor when a mapping is
    // given, else through a handle of its own on the archive's path (a failed
    // open is logged and gives a file whose IsOpen is false). The first large
    // read of a range read before copies from the mapping; the others go from
    // the archive straight into the destination, past any buffer.
    static PacFile* Create(const VekString& archivePath, u32 offset, u32 size,
                           std::shared_ptr<const PacMapping> mapping = nullptr);

    s32 Read(void* destination, u32 count) override;
    s32 Seek(s32 offset, s32 origin) override;
    bool IsEOF() override { return m_Position == s32(m_Size); }
    bool IsOpen() override { return m_Mapping || m_File.IsOpen(); }
    VekString GetName() override { return VekString(); }
    void SetName(const VekString&) override {}

    // A small read at the archive's offset through the buffer; the bytes
    // read, the rest of the destination zero-filled.
    u32 ReadBuffered(u64 at, u8* destination, u32 count);

    // Open only without a mapping.
    SimpleFile m_File;
    std::shared_ptr<const PacMapping> m_Mapping;
    // Small reads over the mapping's descriptor: real bytes of the archive
    // from m_BufferAt on (allocated with the first such read).
    std::unique_ptr<u8[]> m_Buffer;
    u64 m_BufferAt = 0;
    u32 m_BufferCount = 0;
    u32 m_Offset = 0;
    u32 m_Size = 0;
    s32 m_Position = 0;
    // The archive handle is not at the entry position (moved on the next stream read).
    bool m_SeekPending = true;
    // A large read was made (the next ones do not use the mapping).
    bool m_ReadLarge = false;
};

// Inverts every byte of the block (the archive's stored form and back).
void InvertBytes(void* data, size_t count);
// Writes the inverse of every source byte to the destination (the source
// itself, or a block that does not overlap it).
void CopyInverted(void* destination, const void* source, size_t count);

}  // namespace Vek
