#pragma once
// A pool of fixed-size objects: freed objects go to a free list, and an empty
// list is refilled with a chunk of N objects aligned to 16 bytes. Chunks are
// returned only when the pool itself goes. No lock: the owner guards it.

#include "engine/core/types.h"

#include <new>
#include <utility>
#include <vector>

namespace Vek {

template <class T, u32 N>
class Allocator {
public:
    static_assert(N > 0);

    Allocator() = default;
    Allocator(const Allocator&) = delete;
    Allocator& operator=(const Allocator&) = delete;
    ~Allocator() {
        for (Slot* chunk : m_Chunks) ::operator delete(chunk, std::align_val_t(kAlignment));
    }

    template <class... Args>
    T* New(Args&&... args) {
        return new (Allocate()) T(std::forward<Args>(args)...);
    }
    void Delete(T* object) {
        if (!object) return;
        object->~T();
        Free(object);
    }
    // Raw storage for one T, for a class's own operator new and delete.
    void* Allocate() {
        if (!m_FreeHead) AddChunk();
        Slot* slot = m_FreeHead;
        m_FreeHead = slot->m_Next;
        return slot->m_Storage;
    }
    void Free(void* storage) {
        if (!storage) return;
        Slot* slot = static_cast<Slot*>(storage);
        slot->m_Next = m_FreeHead;
        m_FreeHead = slot;
    }
    u32 ChunkCount() const { return u32(m_Chunks.size()); }

private:
    static constexpr size_t kAlignment = alignof(T) > 16 ? alignof(T) : 16;

    union Slot {
        Slot* m_Next;
        alignas(T) unsigned char m_Storage[sizeof(T)];
    };

    void AddChunk() {
        auto* chunk = static_cast<Slot*>(::operator new(sizeof(Slot) * N, std::align_val_t(kAlignment)));
        m_Chunks.push_back(chunk);
        for (u32 i = 0; i + 1 < N; ++i) chunk[i].m_Next = &chunk[i + 1];
        chunk[N - 1].m_Next = m_FreeHead;
        m_FreeHead = chunk;
    }

    Slot* m_FreeHead = nullptr;
    std::vector<Slot*> m_Chunks;
};

}  // namespace Vek
