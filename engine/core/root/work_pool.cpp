/*
 * Runs queued jobs on a fixed set of threads that all loop in Work. The mutex guards the queue and
 * the stop flag, and the condition variable wakes sleeping workers for either.
 */
#include "engine/core/root/work_pool.h"

#include <algorithm>

namespace Vek {

WorkPool::WorkPool(u32 threads) {
    m_Threads.reserve(threads);
    for (u32 i = 0; i < threads; ++i) m_Threads.emplace_back(&WorkPool::Work, this);
}

WorkPool::~WorkPool() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
        m_Jobs.clear();
    }
    m_Wake.notify_all();
    for (std::thread& t : m_Threads) t.join();
}

void WorkPool::Add(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Stopping) return;
        m_Jobs.push_back(std::move(job));
    }
    m_Wake.notify_one();
}

u32 WorkPool::DefaultThreadCount() {
    const u32 cores = std::thread::hardware_concurrency();
    // 8 cores give 7, cut to 4; an unknown count of 0 gives 1.
    return std::clamp<u32>(cores > 1 ? cores - 1 : 1, 1, 4);
}

void WorkPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Wake.wait(lock, [this] { return m_Stopping || !m_Jobs.empty(); });
            if (m_Stopping) return;
            job = std::move(m_Jobs.front());
            m_Jobs.pop_front();
        }
        // Runs unlocked, so other workers can take jobs meanwhile and a job may itself call Add.
        job();
    }
}

}  // namespace Vek
