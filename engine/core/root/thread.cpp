#include "engine/core/root/thread.h"

#include <future>

namespace Vek {

Thread::~Thread() {
    FinishSystemThread();
}

void Thread::Start() {
    if (m_Running.exchange(true)) return;
    FinishSystemThread();

    // The worker waits until the thread object is stored: a self-deleting
    // object may otherwise be gone before Start has finished with it.
    std::promise<void> stored;
    std::future<void> storedFuture = stored.get_future();
    m_SystemThread = std::make_unique<std::thread>([this, f = std::move(storedFuture)]() mutable {
        f.wait();
        Body();
    });
    stored.set_value();
}

void Thread::Join() {
    if (m_SystemThread && m_Running.load() && m_SystemThread->joinable()) m_SystemThread->join();
}

void Thread::Body() {
    Run();
    const bool deleteWhenDone = m_DeleteWhenDone;
    m_Running.exchange(false);
    if (deleteWhenDone) delete this;
}

void Thread::FinishSystemThread() {
    if (!m_SystemThread) return;
    if (m_SystemThread->joinable()) {
        if (m_SystemThread->get_id() == std::this_thread::get_id())
            m_SystemThread->detach();
        else
            m_SystemThread->join();
    }
    m_SystemThread.reset();
}

}  // namespace Vek
