#pragma once
// A first-in first-out queue shared between a worker and the main thread.

#include <cstddef>
#include <deque>
#include <mutex>

namespace Vek {

template <class T>
class LockedQueue {
public:
    void PushBack(T value) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Items.push_back(std::move(value));
    }
    // Appends unless the queue already holds `limit` items; false when refused.
    bool PushBackBounded(T value, size_t limit) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Items.size() >= limit) return false;
        m_Items.push_back(std::move(value));
        return true;
    }
    void PushFront(T value) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Items.push_front(std::move(value));
    }
    // Takes the front element; false when the queue is empty.
    bool PopFront(T& out) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Items.empty()) return false;
        out = std::move(m_Items.front());
        m_Items.pop_front();
        return true;
    }
    size_t Size() const {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Items.size();
    }
    bool Empty() const { return Size() == 0; }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Items.clear();
    }

private:
    mutable std::mutex m_Mutex;
    std::deque<T> m_Items;
};

}  // namespace Vek
