#pragma once
// A layer that runs a list of loading tasks on a worker thread (or one per
// frame on the main thread) while it draws a progress bar.

#include "engine/core/object/app_object.h"
#include "engine/core/root/thread.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>

namespace Vek {

class AppLoaderLayer : public AppObject, public Thread {
    VEK_DECLARE_CLASS(AppLoaderLayer)
    explicit AppLoaderLayer(const VekString& name);
    // Stops and joins a running worker, then deletes the tasks the list owns.
    ~AppLoaderLayer() override;

    // Appends one task per entry of the resource list; the number of tasks
    // in the list (also when the file is missing).
    u32 LoadResourceList(const VekString& path);
    // Queues the decoding of the pictures and sounds the list's loads will
    // read, while a decoded-files scope is open (so that they decode on its
    // workers before the tasks run).
    static void PrepareResourceList(const VekString& path);
    // Appends a non-null task; the number of tasks in the list.
    u32 AddTask(ITask* task);
    // Starts the worker unless it is running; flag goes to the first option
    // and a set flag clears the second.
    void StartLoading(bool flag);

    // True while loading; once loading has ended, a left click finishes:
    // the result of OnLoadingFinished.
    bool Update(VekTime dt) override;
    // Black, then the progress bar.
    bool Render(VekTime dt) override;
    virtual bool OnLoadingFinished() { return true; }

    u32 GetTaskCount() const;
    u32 GetDoneCount() const { return m_DoneCount.load(); }
    bool HasError() const { return m_Error.load(); }
    // All tasks done, or one failed.
    bool HasEnded() const { return HasError() || GetDoneCount() == GetTaskCount(); }
    // Waits at most `milliseconds` for the worker to end the tasks: whether
    // they have ended. A short load so ends within the frame that began it.
    bool AwaitEnd(u32 milliseconds);

    u8 m_FirstOption = 1;
    u8 m_SecondOption = 1;
    // Set by derived layers: the main thread runs one task per update.
    u8 m_StepMode = 0;
    // List position of the next task in step mode.
    u32 m_StepPosition = 0;

protected:
    void Run() override;
    // In step mode, without an error: runs the next task, counting a success
    // and flagging a failure.
    void StepTask();
    // The task at position, or null past the end.
    ITask* TaskAt(u32 position) const;

    // Appended by the main thread, read by the worker.
    std::list<ITask*> m_Tasks;
    mutable std::mutex m_TaskMutex;
    // Written by the worker while it runs, by the main thread in step mode.
    std::atomic<u32> m_DoneCount{0};
    // Set by a failed task, or by the destructor to stop the worker.
    std::atomic<bool> m_Error{false};

private:
    // Signalled by the worker as it stops.
    std::mutex m_EndMutex;
    std::condition_variable m_Ended;
};

}  // namespace Vek
