#pragma once
// A thin layer over a buffered file stream: UTF-8 paths and a retry on open.

#include "engine/core/types.h"

#include <cstdio>

namespace Vek {

class SimpleFile {
public:
    SimpleFile() = default;
    ~SimpleFile() { Close(); }
    SimpleFile(const SimpleFile&) = delete;
    SimpleFile& operator=(const SimpleFile&) = delete;

    // Opens a UTF-8 path with a stream mode ("rb", "w", "wbc", ...); null when
    // it does not open or the path is not valid UTF-8.
    static std::FILE* FOpen(const VekString& path, const char* mode);
    // True when the path opens for reading.
    static bool Exists(const VekString& path);
    // A missing file is opened once, silently. An existing one is tried up to
    // ten times, 25 ms apart, and a final failure is logged.
    static bool Open(std::FILE*& handle, const VekString& path, const char* mode);

    bool Open(const VekString& path, const char* mode);
    // Number of bytes read; the rest of the destination is zero-filled.
    u32 Read(void* destination, u32 count);
    u32 Write(const void* source, u32 count);
    // The position before the move.
    s64 Seek(s64 offset, s32 origin);
    s64 Tell();
    // The size of a stream opened only for reading, asked of the system
    // without moving the stream; -1 for the others.
    s64 ReadOnlySize() const;
    bool IsEOF() const { return !m_Handle || std::feof(m_Handle); }
    bool IsOpen() const { return m_Handle != nullptr; }
    void Close();
    // The stream itself, to write through; a stream opened only for reading
    // is read through Read.
    std::FILE* Handle() const { return m_Handle; }

private:
    std::FILE* m_Handle = nullptr;
    // The position of a stream opened only for reading; -1 for the others.
    s64 m_Position = -1;
};

}  // namespace Vek
