/*
 * Hands out string blocks from fixed-size pools and falls back to the heap. Each pool is one array
 * whose free blocks form a list threaded through the blocks themselves, so taking or returning a
 * block only moves the head. FreeString tells by address where a pointer came from, which is why
 * replaced pools stay recorded until the destructor.
 */
#include "engine/core/resources/matrix_memory.h"

#include "engine/core/root/log.h"

#include <cstring>

namespace Vek {

namespace {

// Larger pools are refused rather than allocated.
constexpr s64 kMaxPoolBytes = s64(1) << 28;

// Copied bytewise because a block size need not be a multiple of 4, so the index may lie
// unaligned.
u32 NextIndex(const char* block) {
    u32 next = 0;
    std::memcpy(&next, block, sizeof next);
    return next;
}

void SetNextIndex(char* block, u32 next) { std::memcpy(block, &next, sizeof next); }

}  // namespace

MatrixMemory::~MatrixMemory() {
    for (auto& entry : m_Pools) delete[] entry.second.m_Area;
    for (StringPool& pool : m_RetiredPools) delete[] pool.m_Area;
}

bool MatrixMemory::AddStringPool(s32 count, s32 blockSize) {
    if (blockSize < kMinBlockSize) {
        Log(kLogWarning, "Cannot allocate strings shorter than 4 bytes");
        blockSize = kMinBlockSize;
    }
    // The product is formed in 64 bits, and the limit keeps the 32-bit m_AreaSize below from
    // overflowing.
    if (count <= 0 || s64(count) * blockSize > kMaxPoolBytes)
        return LogFailure(kLogWarning, "MatrixManager::AddStringPool -> Refused a pool of %d blocks of %d bytes", count,
                          blockSize);
    StringPool pool;
    pool.m_BlockSize = blockSize;
    pool.m_AreaSize = count * blockSize;
    pool.m_Area = new char[size_t(pool.m_AreaSize)];
    // With three blocks, block 0 stores 1, block 1 stores 2 and block 2 stores kNoBlock.
    for (s32 i = 0; i < count; ++i) SetNextIndex(pool.m_Area + i * blockSize, i + 1 < count ? u32(i + 1) : kNoBlock);
    pool.m_FreeHead = pool.m_Area;
    auto it = m_Pools.find(blockSize);
    if (it != m_Pools.end()) {
        // Tables may still hold blocks of the old pool.
        m_RetiredPools.push_back(it->second);
        it->second = pool;
    } else {
        m_Pools.emplace(blockSize, pool);
    }
    return true;
}

char* MatrixMemory::AllocString(s32 length) {
    if (length < 1) length = 1;
    // With pools of 16 and 32, a length of 20 takes a 32-byte block. Once that pool is used up the
    // heap serves the request, even if a larger pool has room.
    auto it = m_Pools.lower_bound(length);
    if (it != m_Pools.end() && it->second.m_FreeHead) {
        StringPool& pool = it->second;
        char* block = pool.m_FreeHead;
        u32 next = NextIndex(block);
        pool.m_FreeHead = next == kNoBlock ? nullptr : pool.m_Area + size_t(next) * size_t(pool.m_BlockSize);
        block[0] = 0;
        return block;
    }
    return new char[size_t(length)];
}

void MatrixMemory::FreeString(const char* text) {
    if (!text) return;
    for (auto& entry : m_Pools) {
        StringPool& pool = entry.second;
        if (!pool.Owns(text)) continue;
        char* block = const_cast<char*>(text);
        // The old head's offset becomes its index: 48 bytes into a pool of 16-byte blocks is block
        // 3.
        SetNextIndex(block, pool.m_FreeHead ? u32((pool.m_FreeHead - pool.m_Area) / pool.m_BlockSize) : kNoBlock);
        pool.m_FreeHead = block;
        return;
    }
    // Blocks of a replaced pool are not reused, but they must be caught here, as they are no heap
    // allocations of their own.
    for (const StringPool& pool : m_RetiredPools)
        if (pool.Owns(text)) return;
    delete[] text;
}

}  // namespace Vek
