#pragma once
// An allocator for large pixel buffers (pictures, film frames): blocks of
// kPageBlockBytes and more are whole pages of their own, taken from the
// system and given back to it when freed. Such buffers come and go in bursts
// (a film's frame queue, a texture's copy until its upload); left to the
// heap, their freed blocks would stay with the process as holes between
// smaller, longer-lived blocks.

#include <sys/mman.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace compat {

inline constexpr size_t kPageBlockBytes = size_t(64) << 10;

template <class T>
struct PageAllocator {
    using value_type = T;

    PageAllocator() = default;
    // A lazy allocator's large blocks take their pages from the system as
    // they are first touched: a picture drawn into here and there costs only
    // the pages it touches.
    explicit PageAllocator(bool lazy) : m_Lazy(lazy) {}
    template <class U>
    PageAllocator(const PageAllocator<U>& other) : m_Lazy(other.m_Lazy) {}

    // Every block comes zeroed.
    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < kPageBlockBytes) return static_cast<T*>(std::memset(::operator new(bytes), 0, bytes));
        // The vector writes every element at once: its pages are made
        // present in one go rather than one fault at a time.
        const int populate = m_Lazy ? 0 : MAP_POPULATE;
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < kPageBlockBytes) ::operator delete(p);
        else munmap(p, bytes);
    }

    // Elements made without a value keep the zeros of their block, so a
    // vector grown by resize() is not written (within the capacity of a
    // vector that shrank, they keep the values they had).
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0 && std::is_trivially_default_constructible_v<U>)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    // Every block goes back the same way, whoever allocated it.
    template <class U>
    bool operator==(const PageAllocator<U>&) const { return true; }

    bool m_Lazy = false;
};

template <class T>
using PageVector = std::vector<T, PageAllocator<T>>;

// count zero elements, their pages untouched until used.
template <class T>
PageVector<T> ZeroedPages(size_t count) {
    static_assert(std::is_trivially_default_constructible_v<T>);
    PageVector<T> v{PageAllocator<T>(true)};
    v.resize(count);
    return v;
}

}  // namespace compat
