#pragma once
// A few worker threads of our own that run the jobs handed to them, oldest
// first. Deleting the pool drops the jobs not started, lets the running
// ones finish and joins every thread.

#include "engine/core/types.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Vek {

class WorkPool {
public:
    explicit WorkPool(u32 threads);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    void Add(std::function<void()> job);
    u32 GetThreadCount() const { return u32(m_Threads.size()); }

    // One fewer than the processor's threads (the caller keeps one), at
    // least 1 and at most 4.
    static u32 DefaultThreadCount();

private:
    void Work();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<std::function<void()>> m_Jobs;
    bool m_Stopping = false;
    std::vector<std::thread> m_Threads;
};

}  // namespace Vek
