#pragma once
// An allocator for large pixel buffers (pictures, film frames): blocks of
// kPageBlockBytes and more are whole pages of their own, taken from the
// system and given back to it when freed. Such buffers come and go in bursts
// (a film's frame queue, a texture's copy until its upload); left to the
// heap, their freed blocks would stay with the process as holes between
// smaller, longer-lived blocks.

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <vector>

namespace compat {

inline constexpr size_t kPageBlockBytes = size_t(64) << 10;

template <class T>
struct PageAllocator {
    using value_type = T;

    PageAllocator() = default;
    template <class U>
    PageAllocator(const PageAllocator<U>&) {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < kPageBlockBytes) return static_cast<T*>(::operator new(bytes));
        // The vector writes every element at once: its pages are made
        // present in one go rather than one fault at a time.
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < kPageBlockBytes) ::operator delete(p);
        else munmap(p, bytes);
    }

    template <class U>
    bool operator==(const PageAllocator<U>&) const { return true; }
};

template <class T>
using PageVector = std::vector<T, PageAllocator<T>>;

}  // namespace compat
