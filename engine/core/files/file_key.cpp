#include "engine/core/files/file_key.h"

#include "engine/core/files/file.h"

#include <cstring>

namespace Vek {

FileKey KeyOfBytes(const u8* bytes, size_t size) {
    // FNV-1a over 64-bit words, then over the bytes left: eight times fewer
    // dependent multiplications than byte by byte.
    u64 hash = 14695981039346656037ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        u64 word;
        std::memcpy(&word, bytes + i, sizeof word);
        hash = (hash ^ word) * 1099511628211ull;
    }
    for (; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return FileKey{s64(size), hash};
}

std::vector<u8> ReadWholeFile(File* file) {
    std::vector<u8> bytes;
    const s32 size = file ? file->GetSize() : 0;
    if (size <= 0) return bytes;
    bytes.resize(size_t(size));
    file->Seek(0, 0);
    const s32 got = file->Read(bytes.data(), u32(size));
    file->Seek(0, 0);
    if (got != size) bytes.clear();
    return bytes;
}

}  // namespace Vek
