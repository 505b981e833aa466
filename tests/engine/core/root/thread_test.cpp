/*
 * Exercises Vek::Thread through two small workers: one that parks inside Run until the test opens
 * a gate, and one that deletes itself when done. The gate makes the running state observable
 * without sleeps, while the self-deleting worker reports through a global record because the
 * object is gone by the time the test looks.
 */
#include "engine/core/root/thread.h"

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace {

// A worker whose Run blocks until the test opens the gate.
class GatedThread : public Vek::Thread {
public:
    // Joins here, while the mutex and condition variable still exist; by the time the base
    // destructor runs they are destroyed, and Run may still be using them.
    ~GatedThread() override { Join(); }

    void Open() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }
    void WaitUntilInside() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_Inside; });
    }
    int Runs() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Runs;
    }

protected:
    void Run() override {
        std::unique_lock<std::mutex> lock(m_Mutex);
        ++m_Runs;
        m_Inside = true;
        m_Changed.notify_all();
        // Waiting releases the mutex, so Open and Runs can lock it while the worker is parked.
        // m_Open is never reset, so a Run started after Open passes straight through.
        m_Changed.wait(lock, [this] { return m_Open; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Open = false;
    bool m_Inside = false;
    int m_Runs = 0;
};

}  // namespace

TEST(Thread, StartWhileRunningStartsOneThread) {
    GatedThread t;
    t.Start();
    t.WaitUntilInside();
    EXPECT_TRUE(t.m_Running);
    const std::thread::id first = t.m_SystemThread->get_id();
    t.Start();
    EXPECT_EQ(t.m_SystemThread->get_id(), first);
    t.Open();
    t.Join();
    EXPECT_FALSE(t.m_Running);
    EXPECT_EQ(t.Runs(), 1);
}

TEST(Thread, RestartAndJoinAfterRunReturned) {
    GatedThread t;
    t.Open();
    t.Start();
    t.Join();
    EXPECT_FALSE(t.m_Running);
    t.Join();  // nothing left to wait for
    t.Start();
    t.Join();
    EXPECT_EQ(t.Runs(), 2);
    EXPECT_FALSE(t.m_Running);
}

namespace {

struct DeletionRecord {
    std::mutex mutex;
    std::condition_variable deleted;
    int count = 0;
    std::thread::id runThread;
    std::thread::id deleteThread;
};
DeletionRecord g_Deletions;

class SelfDeletingThread : public Vek::Thread {
public:
    SelfDeletingThread() { m_DeleteWhenDone = true; }
    ~SelfDeletingThread() override {
        std::lock_guard<std::mutex> lock(g_Deletions.mutex);
        g_Deletions.deleteThread = std::this_thread::get_id();
        ++g_Deletions.count;
        g_Deletions.deleted.notify_all();
    }

protected:
    void Run() override {
        std::lock_guard<std::mutex> lock(g_Deletions.mutex);
        g_Deletions.runThread = std::this_thread::get_id();
    }
};

}  // namespace

TEST(Thread, DeleteWhenDoneDeletesOnWorker) {
    // Run returns at once, so the deletion races with Start storing the thread.
    for (int i = 1; i <= 20; ++i) {
        (new SelfDeletingThread)->Start();
        // The count is cumulative over the loop, so round i waits for exactly i; the predicate
        // also covers a deletion that finished before the wait began.
        std::unique_lock<std::mutex> lock(g_Deletions.mutex);
        g_Deletions.deleted.wait(lock, [i] { return g_Deletions.count == i; });
        EXPECT_EQ(g_Deletions.deleteThread, g_Deletions.runThread);
        EXPECT_NE(g_Deletions.deleteThread, std::this_thread::get_id());
    }
}
