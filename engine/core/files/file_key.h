#pragma once
// A file known by its bytes: its size and a 64-bit hash of them. Files of
// equal keys are taken to hold the same bytes (sounds of one recording share
// a buffer, and a file decoded ahead is found again by its key).

#include "engine/core/types.h"

#include <vector>

namespace Vek {

class File;

struct FileKey {
    s64 m_Size = 0;
    u64 m_Hash = 0;
    bool operator<(const FileKey& other) const {
        return m_Size != other.m_Size ? m_Size < other.m_Size : m_Hash < other.m_Hash;
    }
    bool operator==(const FileKey& other) const { return m_Size == other.m_Size && m_Hash == other.m_Hash; }
};

FileKey KeyOfBytes(const u8* bytes, size_t size);

// The whole file from its start, which it is left at; empty when the file is
// empty or cannot be read whole.
std::vector<u8> ReadWholeFile(File* file);

}  // namespace Vek
