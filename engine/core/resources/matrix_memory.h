#pragma once
// The memory of the data tables: cells from a pool, and cell texts from
// fixed-block string pools (or the heap when no pool fits or the pool is
// used up). Shared by the manager and every table that allocated from it, so
// a table may outlive the manager. No method locks: callers hold m_Mutex.

#include "engine/core/root/allocator.h"

#include <map>
#include <mutex>
#include <vector>

namespace Vek {

struct MatrixCell {
    s32 m_Int = 0;
    f32 m_Float = 0;
    // Owned by the cell, allocated through the string pools; kept (without
    // the text flag) when the cell becomes empty.
    const char* m_Text = nullptr;
    bool m_Bool = false;
    u8 m_Type = 0;
};

class MatrixMemory {
public:
    static constexpr u32 kCellsPerChunk = 512;
    // Blocks can never be shorter: a free block keeps the next one's index.
    static constexpr s32 kMinBlockSize = 4;

    struct StringPool {
        // The first free block; each free block holds the index of the next
        // in its first 4 bytes (kNoBlock ends the list).
        char* m_FreeHead = nullptr;
        char* m_Area = nullptr;
        s32 m_AreaSize = 0;
        s32 m_BlockSize = 0;

        bool Owns(const char* p) const { return p >= m_Area && p < m_Area + m_AreaSize; }
    };
    static constexpr u32 kNoBlock = 0xFFFFFFFFu;

    MatrixMemory() = default;
    MatrixMemory(const MatrixMemory&) = delete;
    MatrixMemory& operator=(const MatrixMemory&) = delete;
    ~MatrixMemory();

    // A pool of count blocks of blockSize bytes, replacing an earlier pool of
    // that size (whose blocks stay valid until the memory goes).
    bool AddStringPool(s32 count, s32 blockSize);
    // A block of at least length bytes from the smallest pool that fits, its
    // first byte 0; a heap allocation of exactly length bytes when that pool
    // is used up or none fits.
    char* AllocString(s32 length);
    void FreeString(const char* text);

    MatrixCell* NewCell() { return m_Cells.New(); }
    void FreeCell(MatrixCell* cell) { m_Cells.Delete(cell); }

    std::mutex m_Mutex;
    // By block size, ascending.
    std::map<s32, StringPool> m_Pools;
    std::vector<StringPool> m_RetiredPools;
    Allocator<MatrixCell, kCellsPerChunk> m_Cells;
};

}  // namespace Vek
