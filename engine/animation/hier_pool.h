#pragma once
// Class-level new and delete over a process-wide pool of N objects a chunk,
// for the small records a hierarchy instance makes by the hundred. A class
// derived from a pooled one with a larger size goes to the ordinary heap.

#include "engine/particles/particle_pool.h"

#include <cstddef>
#include <new>

namespace Vek {

template <class T, u32 N = 32>
class HierPooled {
public:
    static void* operator new(std::size_t size) {
        if (size != sizeof(T)) return ::operator new(size);
        return ParticlePool<Slot, N>::New();
    }
    static void operator delete(void* p, std::size_t size) {
        if (!p) return;
        if (size != sizeof(T)) {
            ::operator delete(p);
            return;
        }
        ParticlePool<Slot, N>::Delete(static_cast<Slot*>(p));
    }

    // Objects of the pool in use.
    static u32 LiveCount() { return ParticlePool<Slot, N>::LiveCount(); }

private:
    struct Slot {
        alignas(T) unsigned char m_Bytes[sizeof(T)];
    };
};

}  // namespace Vek
