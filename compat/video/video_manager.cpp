/*
 * Shares a pool of threads among the open clips and moves their clocks on. One mutex guards the
 * clip list and the changing state of every clip; it is released while a worker decodes. Workers
 * sleep on m_WorkChanged until a clip needs a frame, and m_JobDone tells waiting callers that a
 * job has ended.
 */
#include "compat/video/video_manager.h"

#include "compat/video/theora_decoder.h"
#include "compat/video/video_log.h"

#include <algorithm>
#include <limits>

namespace video {

namespace {

constexpr int kMaxPrecachedFrames = 64;

}  // namespace

// The threads start in the body, when every member is initialised, including m_Stopping, which is
// declared after m_Workers.
Manager::Manager(int workers, void (*onThreadStart)()) : m_OnThreadStart(onThreadStart) {
    workers = std::max(workers, 1);
    for (int i = 0; i < workers; ++i) m_Workers.emplace_back(&Manager::WorkerLoop, this);
}

Manager::~Manager() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_WorkChanged.notify_all();
    for (std::thread& t : m_Workers) t.join();
    for (Clip* clip : m_Clips) delete clip;
}

Clip* Manager::CreateClip(DataSource* source, int mode, int precachedFrames) {
    std::unique_ptr<DataSource> owned(source);
    if (!owned) {
        Log().Write(0, "Video: no data source for the clip");
        return nullptr;
    }
    if (mode != kOutputBgra && mode != kOutputBgrx) {
        Log().Write(0, "Video <%s>: output mode %d is not supported", owned->Description().c_str(), mode);
        return nullptr;
    }
    auto decoder = std::make_unique<TheoraDecoder>(std::move(owned));
    if (!decoder->Open()) return nullptr;
    Clip* clip = new Clip(this, std::move(decoder), OutputMode(mode), std::clamp(precachedFrames, 1, kMaxPrecachedFrames));
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // ClockAt reads the manager's time, hence the lock; the slow Open ran before it, without
        // holding up other clips.
        clip->m_Clock = clip->ClockAt(0);
        m_Clips.push_back(clip);
    }
    m_WorkChanged.notify_all();
    return clip;
}

void Manager::DestroyClip(Clip* clip) {
    if (!clip) return;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        auto it = std::find(m_Clips.begin(), m_Clips.end(), clip);
        if (it == m_Clips.end()) return;
        // Taken off the list before the wait, which releases the lock: otherwise PickClip could
        // hand the clip to another worker.
        m_Clips.erase(it);
        m_JobDone.wait(lock, [clip] { return !clip->m_Busy; });
    }
    delete clip;
}

void Manager::Update(float dt) {
    if (!(dt > 0)) return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Time += dt;
    for (Clip* clip : m_Clips) clip->m_Clock += dt;
}

double Manager::Time() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Time;
}

// The lowest fill wins, and a seek counts as -1, ahead of all fills. With a capacity of 8, 4 ready
// frames at priority 1 give 0.5, while 6 at priority 2 give 0.375 and are served first.
Clip* Manager::PickClip() const {
    Clip* best = nullptr;
    double bestFill = std::numeric_limits<double>::infinity();
    for (Clip* clip : m_Clips) {
        if (!clip->NeedsWork() || !(clip->m_Priority > 0)) continue;
        // A clip of lower priority counts as fuller.
        double fill = clip->m_SeekTarget >= 0 ? -1.0 : double(clip->ReadyCount()) / clip->m_Capacity / clip->m_Priority;
        if (fill < bestFill) {
            best = clip;
            bestFill = fill;
        }
    }
    return best;
}

void Manager::WorkerLoop() {
    if (m_OnThreadStart) m_OnThreadStart();
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        Clip* clip = nullptr;
        // The lock is held from PickClip through TakeJob, which sets m_Busy, so two workers cannot
        // take the same clip.
        m_WorkChanged.wait(lock, [&] { return m_Stopping || (clip = PickClip()) != nullptr; });
        if (m_Stopping) return;
        Clip::Job job = clip->TakeJob();
        lock.unlock();
        Clip::Result result;
        clip->Work(job, result);
        lock.lock();
        clip->Finish(job, result);
        m_JobDone.notify_all();
    }
}

}  // namespace video
