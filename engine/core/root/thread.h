#pragma once
#include "engine/core/types.h"

#include <atomic>
#include <memory>
#include <thread>

namespace Vek {

// Base of every worker thread: a subclass implements Run, Start runs it on a
// new system thread.
//
// Deleting a running object joins its thread, but only once the subclass part
// is already gone: a subclass whose Run uses its own members joins (or stops
// and joins) in its own destructor.
class Thread {
public:
    Thread() = default;
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts Run on a new system thread; does nothing while Run is still working.
    // A finished earlier thread is joined first.
    void Start();
    // Waits for the thread while it is running; returns at once otherwise.
    void Join();

    // The system thread started last; null before the first Start.
    std::unique_ptr<std::thread> m_SystemThread;
    // When set, the object deletes itself on its own thread as soon as Run returns;
    // nobody may use it after Start then.
    bool m_DeleteWhenDone = false;
    // Set by Start, cleared when Run returns.
    std::atomic<bool> m_Running{false};

protected:
    virtual void Run() = 0;

private:
    void Body();
    void FinishSystemThread();
};

}  // namespace Vek
