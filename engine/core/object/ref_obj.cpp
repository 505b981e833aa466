/*
 * Implements the lifetime of weak blocks: a free-list pool supplies them, and RefObj attaches one
 * on the first weak request. A block returns to the pool when both its object and its last handle
 * are gone, whichever goes second.
 */
#include "engine/core/object/ref_obj.h"

#include "engine/core/object/class.h"

#include <cstdlib>
#include <vector>

namespace Vek {

namespace {

// Built before, and destroyed after, every ordinary static object, so weak
// handles released during exit still find their pool.
struct Pool {
    WeakRefBlock* m_FreeHead = nullptr;
    std::vector<void*> m_Chunks;

    ~Pool() {
        for (void* c : m_Chunks) std::free(c);
        m_Chunks.clear();
        m_FreeHead = nullptr;
    }
};

__attribute__((init_priority(101))) Pool g_Pool;

// The 15 spare bytes cover the largest shift that rounding up to 16 can cause.
constexpr size_t kChunkBytes = WeakRefPool::kBlocksPerChunk * sizeof(WeakRefBlock) + 15;

void AllocateChunk() {
    void* raw = std::malloc(kChunkBytes);
    if (!raw) std::abort();
    // The unrounded address is kept, because free accepts only what malloc returned.
    g_Pool.m_Chunks.push_back(raw);
    auto addr = (reinterpret_cast<std::uintptr_t>(raw) + 15) & ~std::uintptr_t(15);
    auto* blocks = reinterpret_cast<WeakRefBlock*>(addr);
    for (u32 i = 0; i + 1 < WeakRefPool::kBlocksPerChunk; ++i) blocks[i].m_NextFree = &blocks[i + 1];
    blocks[WeakRefPool::kBlocksPerChunk - 1].m_NextFree = nullptr;
    // A lone block left from the old list stays where it is.
    g_Pool.m_FreeHead = &blocks[0];
}

}  // namespace

namespace WeakRefPool {

WeakRefBlock* Take() {
    // Refills while one block is still left: a fresh chunk of 100 serves 99 takes in a row, and
    // the next one allocates.
    if (!g_Pool.m_FreeHead || !g_Pool.m_FreeHead->m_NextFree) AllocateChunk();
    WeakRefBlock* b = g_Pool.m_FreeHead;
    // Must come before m_Count is written, since both share the same storage.
    g_Pool.m_FreeHead = b->m_NextFree;
    b->m_Count = 0;
    b->m_Target = nullptr;
    return b;
}

void GiveBack(WeakRefBlock* block) {
    block->m_NextFree = g_Pool.m_FreeHead;
    g_Pool.m_FreeHead = block;
}

u32 ChunkCount() { return u32(g_Pool.m_Chunks.size()); }

u32 FreeCount() {
    u32 n = 0;
    for (WeakRefBlock* b = g_Pool.m_FreeHead; b; b = b->m_NextFree) ++n;
    return n;
}

}  // namespace WeakRefPool

VEK_IMPLEMENT_CLASS(RefObj, "RefObj", ClassSpec<RefObj>())

RefObj::~RefObj() {
    if (!m_WeakBlock) return;
    // Handles still count on the block, so it is only marked dead; the last WeakPtr to let go
    // returns it.
    if (m_WeakBlock->m_Count > 0)
        m_WeakBlock->m_Target = nullptr;
    else
        WeakRefPool::GiveBack(m_WeakBlock);
    m_WeakBlock = nullptr;
}

void RefObj::DeleteThis() { delete this; }

// The object itself is not counted. After two handles come and go the count is 0 but the block
// stays attached, and the next request raises it to 1 again.
WeakRefBlock* RefObj::GetWeakBlock() {
    if (m_WeakBlock) {
        ++m_WeakBlock->m_Count;
        return m_WeakBlock;
    }
    WeakRefBlock* b = AllocWeakRef();
    b->m_Count = 1;
    b->m_Target = this;
    m_WeakBlock = b;
    return b;
}

}  // namespace Vek
