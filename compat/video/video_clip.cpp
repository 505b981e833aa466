/*
 * Plays one video against a clock, with pictures and sound decoded ahead by worker threads. A
 * worker calls TakeJob and Finish under the manager's mutex and Work between them without it, so
 * DueFrame need not wait for a decode. Frame buffers circulate from the free list through a job to
 * the ready queue, then to the held frame and back. Seek raises the generation, which makes Finish
 * discard a job begun before it.
 */
#include "compat/video/video_clip.h"

#include "compat/video/theora_decoder.h"
#include "compat/video/video_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace video {

namespace {

// Clock and frame times are compared with this much slack.
constexpr double kTimeSlack = 1e-6;
// Seconds of sound kept for a reader.
constexpr int kAudioSeconds = 4;

}  // namespace

Clip::Clip(Manager* manager, std::unique_ptr<TheoraDecoder> decoder, OutputMode mode, int precachedFrames)
    : m_Manager(manager), m_Decoder(std::move(decoder)), m_Mode(mode), m_Capacity(precachedFrames) {
    m_Decoder->SetAlphaOutput(mode == kOutputBgra);
    m_Width = m_Decoder->Width();
    m_Height = m_Decoder->Height();
    m_DisplayScale = m_Decoder->DisplayScale();
    m_FrameRate = m_Decoder->FrameRate();
    m_Description = m_Decoder->Description();
    m_FrameCount = m_Decoder->FrameCount();
    m_AudioChannels = m_Decoder->AudioChannels();
    m_AudioRate = m_Decoder->AudioRate();
    m_AudioLimit = size_t(m_AudioRate) * size_t(m_AudioChannels) * kAudioSeconds;
}

// Needs the clip idle: a buffer that a running job holds is in none of these three places. The
// manager waits for the job, or joins its workers, before deleting a clip.
Clip::~Clip() {
    for (Frame* f : m_Ready) delete f;
    for (Frame* f : m_Free) delete f;
    delete m_Held;
}

int Clip::FrameCount() const {
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    return m_FrameCount;
}

double Clip::Time() const {
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    return m_Clock;
}

Frame* Clip::DueFrame() {
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    Frame* due = nullptr;
    // Leaves the newest due frame and recycles those before it: at clock 0.10 with frames for
    // 0.00, 0.04, 0.08 and 0.12 queued, the one for 0.08 is answered and the last stays.
    while (!m_Ready.empty() && m_Ready.front()->m_Time <= m_Clock + kTimeSlack) {
        Recycle(due);
        due = m_Ready.front();
        m_Ready.pop_front();
    }
    if (due) {
        Recycle(m_Held);
        m_Held = due;
        m_Manager->m_WorkChanged.notify_all();
    } else if (m_Held && m_Held->m_Generation != m_Generation) {
        // The held picture is from before a seek, so null is answered until a new frame arrives.
        Recycle(m_Held);
        m_Held = nullptr;
    }
    return m_Held;
}

void Clip::PopFrame() {
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    Recycle(m_Held);
    m_Held = nullptr;
}

int Clip::ReadyFrameCount() const {
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    return m_SeekTarget >= 0 ? 0 : ReadyCount();
}

void Clip::SetPriority(float priority) {
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    m_Priority = priority;
    m_Manager->m_WorkChanged.notify_all();
}

float Clip::Priority() const {
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    return m_Priority;
}

bool Clip::IsDone() const {
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    return !m_AutoRestart && m_AtEnd && m_SeekTarget < 0 && m_Ready.empty() && m_Clock + kTimeSlack >= m_EndTime;
}

void Clip::Seek(int n) {
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    n = std::clamp(n, 0, std::max(m_FrameCount - 1, 0));
    for (Frame* f : m_Ready) Recycle(f);
    m_Ready.clear();
    m_Audio.clear();
    m_SeekTarget = n;
    // Marks a running job as stale; the target stays pending for the job after it.
    ++m_Generation;
    m_AtEnd = false;
    m_Clock = ClockAt(n);
    m_PassStart = 0;
    m_Manager->m_WorkChanged.notify_all();
}

void Clip::SetAutoRestart(bool restart) {
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    m_AutoRestart = restart;
    m_Manager->m_WorkChanged.notify_all();
}

bool Clip::AutoRestart() const {
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    return m_AutoRestart;
}

bool Clip::WaitForCache(float fill, float maxSeconds) {
    std::unique_lock<std::mutex> lock(m_Manager->m_Mutex);
    // Rounded up and at least 1: half of 5 frames gives ceil(2.5) = 3.
    int target = std::clamp(int(std::ceil(fill * float(m_Capacity))), 1, m_Capacity);
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<float>(std::max(maxSeconds, 0.0f)));
    m_Manager->m_JobDone.wait_until(lock, deadline, [&] {
        // A running job may still add a frame, so the end counts only when the clip is idle.
        bool noMore = m_AtEnd && !m_AutoRestart && m_SeekTarget < 0 && !m_Busy;
        return ReadyCount() >= target || noMore;
    });
    return ReadyCount() >= target;
}

int Clip::ReadAudio(float* out, int frames) {
    if (!out || frames <= 0 || m_AudioChannels <= 0) return 0;
    std::lock_guard<std::mutex> lock(m_Manager->m_Mutex);
    size_t n = std::min(size_t(frames), m_Audio.size() / size_t(m_AudioChannels));
    size_t samples = n * size_t(m_AudioChannels);
    std::copy(m_Audio.begin(), m_Audio.begin() + ptrdiff_t(samples), out);
    m_Audio.erase(m_Audio.begin(), m_Audio.begin() + ptrdiff_t(samples));
    return int(n);
}

double Clip::ClockAt(int n) const {
    const double clock = n / m_FrameRate;
    if (HasAudio() || !(m_FrameRate > 0)) return clock;
    // The manager's time past its last tick is added. At 25 frames a second and manager time 10.03
    // that is 0.03, so frame 5 starts at 0.23 and gives way to frame 6 at 0.24, just as the
    // manager reaches 10.04.
    return clock + std::fmod(m_Manager->m_Time, 1.0 / m_FrameRate);
}

bool Clip::NeedsWork() const {
    if (m_Busy) return false;
    if (m_SeekTarget >= 0) return true;
    return ReadyCount() < m_Capacity && (!m_AtEnd || m_AutoRestart);
}

Clip::Job Clip::TakeJob() {
    Job job;
    m_Busy = true;
    if (!m_Free.empty()) {
        job.m_Buffer = m_Free.back();
        m_Free.pop_back();
    }
    job.m_Generation = m_Generation;
    job.m_SeekTarget = m_SeekTarget;
    m_SeekTarget = -1;
    // Tests the job's copy of the target, as the clip's own was just cleared; a pending seek thus
    // wins over a restart.
    job.m_Restart = job.m_SeekTarget < 0 && m_AtEnd && m_AutoRestart;
    job.m_Clock = m_Clock;
    job.m_PassStart = m_PassStart;
    return job;
}

void Clip::Work(Job& job, Result& result) {
    Frame* frame = job.m_Buffer;
    if (!frame) {
        frame = new Frame;
        frame->m_Pixels.resize(size_t(m_Width) * size_t(m_Height));
        job.m_Buffer = frame;
    }
    uint8_t* pixels = reinterpret_cast<uint8_t*>(frame->m_Pixels.data());
    if (job.m_SeekTarget >= 0 || job.m_Restart) {
        result.m_HaveFrame = m_Decoder->SeekTo(job.m_Restart ? 0 : job.m_SeekTarget, pixels, result.m_Index);
        result.m_Converted = result.m_HaveFrame;
    } else {
        // A frame whose successor is already due is decoded but not converted.
        int next = m_Decoder->NextIndex();
        // At 25 frames a second, pass start 0 and clock 0.50, frame 11 is late because frame 12 is
        // due at 0.48; frame 12 is converted, as 13 is due at 0.52. The last frame by the current
        // count is never late.
        bool late = job.m_PassStart + (next + 1) / m_FrameRate <= job.m_Clock && next + 1 < m_Decoder->FrameCount();
        result.m_HaveFrame = m_Decoder->DecodeNext(late ? nullptr : pixels, result.m_Index);
        result.m_Converted = result.m_HaveFrame && !late;
    }
    result.m_AtEnd = m_Decoder->AtEnd();
    result.m_FrameCount = m_Decoder->FrameCount();
    // Takes the sound without copying it and leaves the decoder an empty list to fill.
    result.m_Audio.swap(m_Decoder->PendingAudio());
}

void Clip::Finish(const Job& job, Result& result) {
    m_Busy = false;
    // A seek came meanwhile; the next job carries it out.
    if (job.m_Generation != m_Generation) {
        Recycle(job.m_Buffer);
        return;
    }
    m_FrameCount = result.m_FrameCount;
    // Uses the end of the pass before, so it must come ahead of the new m_EndTime: 100 frames at
    // 25 a second end at 4.0, the second pass starts there and ends at 8.0.
    if (job.m_Restart) m_PassStart = m_EndTime;
    m_AtEnd = result.m_AtEnd;
    if (m_AtEnd) m_EndTime = m_PassStart + m_FrameCount / m_FrameRate;
    if (result.m_Converted) {
        Frame* f = job.m_Buffer;
        f->m_Number = result.m_Index;
        f->m_Time = m_PassStart + result.m_Index / m_FrameRate;
        f->m_Serial = m_NextSerial++;
        f->m_Generation = m_Generation;
        m_Ready.push_back(f);
    } else {
        Recycle(job.m_Buffer);
    }
    m_Audio.insert(m_Audio.end(), result.m_Audio.begin(), result.m_Audio.end());
    if (m_Audio.size() > m_AudioLimit) m_Audio.erase(m_Audio.begin(), m_Audio.end() - ptrdiff_t(m_AudioLimit));
}

void Clip::Recycle(Frame* frame) {
    if (frame) m_Free.push_back(frame);
}

}  // namespace video
