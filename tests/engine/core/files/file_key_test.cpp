#include "engine/core/files/file_key.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using Vek::FileKey;
using Vek::KeyOfBytes;

FileKey Key(const std::vector<u8>& bytes) { return KeyOfBytes(bytes.data(), bytes.size()); }

// Every single-bit change of files of many lengths (whole blocks, words and
// bytes left over) gives a key of its own, and equal bytes the same key.
TEST(FileKey, EveryBitOfTheBytesChangesTheKey) {
    std::set<std::pair<s64, u64>> seen;
    for (size_t size : {0, 1, 7, 8, 9, 31, 32, 33, 63, 64, 65, 100, 257}) {
        std::vector<u8> bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = u8(i * 37 + size);
        const FileKey base = Key(bytes);
        EXPECT_EQ(base.m_Size, s64(size));
        EXPECT_EQ(Key(std::vector<u8>(bytes)), base);
        EXPECT_TRUE(seen.insert({base.m_Size, base.m_Hash}).second) << size;
        for (size_t i = 0; i < size; ++i)
            for (int bit = 0; bit < 8; ++bit) {
                bytes[i] ^= u8(1 << bit);
                const FileKey changed = Key(bytes);
                EXPECT_TRUE(seen.insert({changed.m_Size, changed.m_Hash}).second) << size << " " << i << " " << bit;
                bytes[i] ^= u8(1 << bit);
            }
    }
    // Zeros of other lengths, and words that trade places, differ too.
    for (size_t size = 0; size < 80; ++size) EXPECT_NE(Key(std::vector<u8>(size)).m_Hash, Key(std::vector<u8>(size + 1)).m_Hash);
    std::vector<u8> a(64, 0), b(64, 0);
    a[0] = 1;
    b[8] = 1;
    EXPECT_NE(Key(a).m_Hash, Key(b).m_Hash);
}

}  // namespace
