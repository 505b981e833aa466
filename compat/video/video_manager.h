#pragma once
// The owner of every clip and of the worker threads that decode them: each
// worker takes the clip whose frame queue is emptiest for its priority and
// decodes one frame of it at a time, so one clip is never decoded by two
// threads at once.

#include "compat/video/video_clip.h"
#include "compat/video/video_source.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace video {

class Manager {
public:
    // At least one worker; onThreadStart (may be null) runs first on each.
    explicit Manager(int workers, void (*onThreadStart)() = nullptr);
    // Destroys the clips left and joins the workers.
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // A clip over the source, which the manager owns from here (also when
    // the result is null); mode is an OutputMode, precachedFrames the number
    // of frames decoded ahead (1 to 64). Null, logged, when the source holds
    // no playable Ogg Theora video or the mode is unknown.
    Clip* CreateClip(DataSource* source, int mode, int precachedFrames);
    // Waits for a worker that is busy with the clip, then deletes it.
    void DestroyClip(Clip* clip);
    // Moves the clock of every clip on by dt seconds.
    void Update(float dt);
    // Seconds the manager's clock has run: the sum of the updates.
    double Time() const;
    int WorkerCount() const { return int(m_Workers.size()); }

private:
    friend class Clip;
    void WorkerLoop();
    // The clip that needs work most, or null; under the lock.
    Clip* PickClip() const;

    void (*m_OnThreadStart)();
    mutable std::mutex m_Mutex;
    // Work appeared, or the manager stops.
    std::condition_variable m_WorkChanged;
    // A worker finished a job.
    std::condition_variable m_JobDone;
    std::vector<Clip*> m_Clips;
    // The shared clock on whose ticks of 1 / rate the clips without sound
    // of that rate change frames; under the lock.
    double m_Time = 0;
    std::vector<std::thread> m_Workers;
    bool m_Stopping = false;
};

}  // namespace video
