#pragma once
// Reference-counted byte streams, with the engine's primitive encodings on
// top: u32 length-prefixed strings, one byte per bool, little-endian numbers.

#include "engine/core/object/object.h"

#include <bit>

namespace Vek {

// Multi-byte values go to files exactly as they lie in memory.
static_assert(std::endian::native == std::endian::little, "file encodings assume a little-endian target");

class File : public RefObj {
    VEK_DECLARE_CLASS(File)
    ~File() override = default;

    // Number of bytes read.
    virtual s32 Read(void* destination, u32 count) = 0;
    // Number of bytes written; the base writes nothing.
    virtual s32 Write(const void* source, u32 count);
    // Origin 0 start, 1 current position, 2 end; returns the position before the move.
    virtual s32 Seek(s32 offset, s32 origin) = 0;
    virtual bool IsEOF() = 0;
    virtual bool IsOpen() = 0;
    // Size in bytes; the position stays where it was.
    virtual s32 GetSize();
    virtual VekString GetName() = 0;
    virtual void SetName(const VekString& name) = 0;

    s32 Tell() { return Seek(0, 1); }

    // A u32 byte count, then the bytes; true when everything was written.
    bool WriteString(const VekString& text);
    // False, with the position back at the count, when the count runs past
    // the end of the data. The text ends at its first zero byte.
    bool ReadString(VekString& text);
    // One byte per bool: 1 or 0 written, any non-zero byte read as true.
    s32 WriteBools(const bool* values, u32 count);
    s32 ReadBools(bool* values, u32 count);
    // Number of whole values transferred.
    s32 Write16(const void* values, u32 count) { return Write(values, count * 2) / 2; }
    s32 Read16(void* values, u32 count) { return Read(values, count * 2) / 2; }
    s32 Write32(const void* values, u32 count) { return Write(values, count * 4) / 4; }
    s32 Read32(void* values, u32 count) { return Read(values, count * 4) / 4; }
    // Reads one line ended by LF, CR or CR LF into the buffer (zero-terminated)
    // and returns the characters stored; a full buffer leaves the rest unread.
    s32 ReadLine(char* buffer, u32 bufferSize);
    // Reads past tabs, line ends and spaces; returns how many were passed.
    s32 SkipBlanks();
    // The bytes from the position to the end of the data.
    VekString ReadToEnd();
};

}  // namespace Vek
