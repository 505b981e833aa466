#include "engine/platform/media/sound_stream.h"

#include "engine/core/files/file.h"
#include "engine/core/object/class.h"
#include "engine/core/root/root.h"
#include "engine/core/root/root_hooks.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <new>

namespace Vek {

namespace {

ResourceManagerBase* GetStreamManager() { return SoundManager::Get(); }

}  // namespace

VEK_IMPLEMENT_CLASS(SoundStream, "SoundStream",
                    ClassSpec<SoundStream>().ByName().Manager(&GetStreamManager).Base<Resource>())

SoundStream::SoundStream(const VekString& path) : Resource(path) {
    if (!Audio::IsAvailable()) return;
    alGenBuffers(ALsizei(kBufferCount), m_Buffers);
    m_Source = SoundManager::Get()->AcquireSource(nullptr);
    if (m_Source) {
        m_Source->m_Group = 1;
        m_Source->m_Gain = 1.0f;
    }
}

SoundStream::~SoundStream() {
    DropSource();
    if (Audio::IsAvailable()) alDeleteBuffers(ALsizei(kBufferCount), m_Buffers);
}

void SoundStream::DropSource() {
    Close();
    if (!m_Source) return;
    if (SoundManager* manager = SoundManager::GetIfExists()) manager->ReleaseSource(m_Source);
    m_Source = nullptr;
}

u32 SoundStream::DecodeBufferSize(u32 channels, u32 rate) {
    switch (channels) {
    case 1: return (rate / 2) & ~1u;
    case 2: return rate & ~3u;
    case 4: return (2 * rate) & ~7u;
    case 6: return (3 * rate) / 12 * 12;
    default: return 0;
    }
}

bool SoundStream::Load(File* file) {
    if (!m_Source || !Audio::IsAvailable() || !file) return false;
    Close();
    // The stream holds the file beside its caller, who releases it once: a
    // file fresh from OpenFile counts that one holder as 0.
    m_File = file;
    if (m_File->GetRefCount() == 0) m_File->AddRef();
    m_File->AddRef();
    if (!m_Decoder.Open(file)) {
        Root::Get()->Log(kLogError, "SoundStream::Failed to open ogg file...");
        Close();
        return false;
    }
    m_Duration = m_Decoder.GetTotalTime();
    u32 channels = 0, rate = 0;
    if (!m_Decoder.GetInfo(channels, rate)) {
        Root::Get()->Log(kLogError, "SoundStream::Failed to get ogg file info...");
        Close();
        return false;
    }
    const s32 format = GetPcm16Format(channels);
    const u32 size = IsPlayableRate(rate) ? DecodeBufferSize(channels, rate) : 0;
    if (format == 0 || size == 0) {
        Root::Get()->Log(kLogError, "SoundStream::Unsupported ogg file format...");
        Close();
        return false;
    }
    m_DecodeBuffer.reset(new (std::nothrow) u8[size]);
    if (!m_DecodeBuffer) {
        Root::Get()->Log(kLogError, "SoundStream::Not enough memory for decode buffer (%d bytes)", s32(size));
        Close();
        return false;
    }
    m_DecodeBufferSize = size;
    m_Channels = channels;
    m_Rate = rate;
    m_Format = format;
    {
        std::lock_guard<std::mutex> lock(m_PositionLock);
        m_PlayedTime = 0.0f;
    }
    // The queue is filled as the stream first plays, from where a seek
    // before that has put the decoder.
    m_FillPending = true;
    return true;
}

void SoundStream::FillQueue() {
    if (!m_DecodeBuffer || !m_Source) return;
    // The first pieces are decoded here, the others by the worker.
    m_FillPending = false;
    m_UnfilledCount = kBufferCount - kFirstBuffers;
    for (u32 i = 0; i < kFirstBuffers; ++i)
        if (!QueueNextPiece(m_Buffers[i])) m_UnfilledCount = 0;
}

bool SoundStream::QueueNextPiece(u32 buffer) {
    const u32 bytes = m_Decoder.Decode(m_DecodeBuffer.get(), m_DecodeBufferSize, m_Channels);
    if (bytes == 0) return false;
    alBufferData(buffer, m_Format, m_DecodeBuffer.get(), ALsizei(bytes), ALsizei(m_Rate));
    alSourceQueueBuffers(m_Source->m_Source, 1, &buffer);
    return true;
}

void SoundStream::FillUnfilled() {
    // Past the end of the file they stay unused until the queue is filled
    // again, and the end is met as the queue plays.
    while (m_UnfilledCount > 0)
        if (!QueueNextPiece(m_Buffers[kBufferCount - m_UnfilledCount--])) m_UnfilledCount = 0;
}

void SoundStream::DetachBuffers() {
    m_SpareCount = 0;
    m_UnfilledCount = 0;
    const ALuint source = m_Source->m_Source;
    alSourceStop(source);
    // Rewound, the source counts no buffer as played until it plays again.
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, 0);
}

void SoundStream::Close() {
    {
        std::lock_guard<std::mutex> lock(m_PositionLock);
        m_Streaming = false;
    }
    m_Wake.notify_all();
    Join();
    if (m_Source && Audio::IsAvailable()) DetachBuffers();
    m_FillPending = false;
    m_DecodeBuffer.reset();
    m_DecodeBufferSize = 0;
    m_Decoder.Close();
    if (m_File) m_File->Release();
    m_File = nullptr;
}

bool SoundStream::Play(bool loop, u32 group, bool releaseWhenStopped) {
    if (!IsLoaded() || !m_Source || !Audio::IsAvailable()) return false;
    const ALuint source = m_Source->m_Source;
    // Set before the worker is asked: a worker at the end of the file reads
    // it, and the request, under the lock.
    m_Loop = loop;
    bool serving;
    {
        std::lock_guard<std::mutex> lock(m_PositionLock);
        serving = m_WorkerServing;
        if (serving) m_PlayRequested = true;
    }
    if (!serving) {
        // A worker that has just left the decoder ends first; a queue that
        // has played out is filled again from where the decoder stands.
        Join();
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            DetachBuffers();
            FillQueue();
        } else if (m_FillPending) {
            FillQueue();
        }
    }
    m_Source->m_Group = group;
    SetVolume(GetVolume());
    alSourcePlay(source);
    m_Source->m_PauseCount = 0;
    m_Paused = false;
    m_Streaming = true;
    SoundManager::Get()->SetReleaseWhenStopped(this, releaseWhenStopped);
    if (!serving) {
        {
            std::lock_guard<std::mutex> lock(m_PositionLock);
            m_WorkerServing = true;
            // The worker's first cycle fills the rest of the queue at once.
            m_WakeRequested = m_UnfilledCount > 0;
        }
        Start();
    }
    return true;
}

void SoundStream::WakeWorker() {
    {
        std::lock_guard<std::mutex> lock(m_PositionLock);
        m_WakeRequested = true;
    }
    m_Wake.notify_all();
}

void SoundStream::Pause() {
    m_Paused = true;
    if (m_Source) ++m_Source->m_PauseCount;
    WakeWorker();
}

void SoundStream::Resume() {
    if (!m_Source) return;
    if (m_Source->m_PauseCount > 0) --m_Source->m_PauseCount;
    if (m_Source->m_PauseCount == 0) m_Paused = false;
    WakeWorker();
}

s32 SoundStream::GetPauseCount() {
    if (!m_Source || !Audio::IsAvailable()) return 0;
    ALint state = 0;
    alGetSourcei(m_Source->m_Source, AL_SOURCE_STATE, &state);
    return state == AL_PAUSED ? m_Source->m_PauseCount : 0;
}

bool SoundStream::IsPlaying() {
    if (!IsLoaded() || !m_Source || !Audio::IsAvailable()) return false;
    // The worker stops serving once nothing is left to decode, after it has
    // started what is queued: read in this order, no state falls between.
    // Its thread may live on a while, but plays nothing more.
    {
        std::lock_guard<std::mutex> lock(m_PositionLock);
        if (m_WorkerServing) return true;
    }
    ALint state = 0;
    alGetSourcei(m_Source->m_Source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void SoundStream::SetVolume(f32 volume) {
    if (!m_Source) return;
    m_Source->m_Gain = volume;
    if (!Audio::IsAvailable()) return;
    const f32 group = SoundManager::Get()->GetGroupVolume(m_Source->m_Group);
    alSourcef(m_Source->m_Source, AL_GAIN, group * volume * GetChannelGain(m_Channels));
}

f32 SoundStream::GetVolume() const { return m_Source ? m_Source->m_Gain : 0.0f; }

u32 SoundStream::GetSourceName() const { return m_Source ? m_Source->m_Source : 0; }

f32 SoundStream::GetPlayedTime() {
    std::lock_guard<std::mutex> lock(m_PositionLock);
    return m_PlayedTime;
}

bool SoundStream::Update(VekTime dt) {
    if (IsPlaying() && !m_Paused) {
        std::lock_guard<std::mutex> lock(m_PositionLock);
        m_PlayedTime += dt;
    }
    return false;
}

bool SoundStream::SeekDecoder(f32 seconds) {
    const s32 result = m_Decoder.SeekTime(seconds);
    if (result != 0) {
        Root::Get()->Log(kLogError, "SoundStream: Seek failed with code %d", result);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_PositionLock);
    m_PlayedTime = seconds;
    return true;
}

bool SoundStream::Seek(f32 seconds) {
    if (!Audio::IsAvailable() || !m_Source) return false;
    {
        std::unique_lock<std::mutex> lock(m_PositionLock);
        if (m_WorkerServing) {
            // The worker owns the decoder: it carries the seek out.
            m_SeekPending = true;
            m_SeekTarget = seconds;
            m_WakeRequested = true;
            m_Wake.notify_all();
            m_CycleDone.wait(lock, [this] { return !m_SeekPending || !m_WorkerServing; });
            if (!m_SeekPending) return m_SeekResult;
            // The worker left first: the decoder is the main thread's again.
            m_SeekPending = false;
        }
    }
    if (!SeekDecoder(seconds)) return false;
    DetachBuffers();
    m_FillPending = true;
    return true;
}

void SoundStream::CarryOutSeekRequest(bool paused) {
    f32 target;
    {
        std::lock_guard<std::mutex> lock(m_PositionLock);
        if (!m_SeekPending) return;
        target = m_SeekTarget;
    }
    const bool ok = SeekDecoder(target);
    if (ok && paused) {
        DetachBuffers();
        FillQueue();
    }
    {
        std::lock_guard<std::mutex> lock(m_PositionLock);
        m_SeekResult = ok;
        m_SeekPending = false;
    }
    m_CycleDone.notify_all();
}

void SoundStream::WaitForRefill() {
    std::unique_lock<std::mutex> lock(m_PositionLock);
    if (!m_WorkerServing) return;
    const u64 target = m_CyclesStarted + 1;
    m_WakeRequested = true;
    m_Wake.notify_all();
    m_CycleDone.wait(lock, [&] { return m_CyclesFinished >= target || !m_WorkerServing; });
}

// Worker, while the stream is not paused: a source that ran dry, was rewound
// or is still held paused plays while buffers are queued.
void SoundStream::PlayQueued(u32 source) {
    ALint state = 0, queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (queued > 0 && (state == AL_STOPPED || state == AL_INITIAL || state == AL_PAUSED)) alSourcePlay(source);
}

bool SoundStream::GoesOnAfterEnd() {
    OnDecoderEnd();
    std::lock_guard<std::mutex> lock(m_PositionLock);
    const bool goesOn = m_Loop || m_PlayRequested;
    m_PlayRequested = false;
    if (goesOn)
        m_PlayedTime = 0.0f;
    else
        m_WorkerServing = false;
    return goesOn;
}

bool SoundStream::RefillPlayed() {
    FillUnfilled();
    const ALuint source = m_Source->m_Source;
    ALint played = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &played);
    // Spare buffers first, then the played ones as they come off the queue.
    while (m_SpareCount > 0 || played > 0) {
        ALuint buffer = 0;
        if (m_SpareCount > 0) {
            buffer = m_Spare[--m_SpareCount];
        } else {
            alSourceUnqueueBuffers(source, 1, &buffer);
            --played;
        }
        u32 bytes = m_Decoder.Decode(m_DecodeBuffer.get(), m_DecodeBufferSize, m_Channels);
        if (bytes == 0) {
            // End of the file (or a decoding error): back to the first byte.
            // The buffer is spare before the worker may stop serving.
            m_Decoder.Rewind();
            m_Spare[m_SpareCount++] = buffer;
            // What is queued plays out, also when the stream ends here.
            PlayQueued(source);
            if (!GoesOnAfterEnd()) return false;
            buffer = m_Spare[--m_SpareCount];
            bytes = m_Decoder.Decode(m_DecodeBuffer.get(), m_DecodeBufferSize, m_Channels);
            if (bytes == 0) {
                m_Spare[m_SpareCount++] = buffer;
                break;
            }
        }
        alBufferData(buffer, m_Format, m_DecodeBuffer.get(), ALsizei(bytes), ALsizei(m_Rate));
        alSourceQueueBuffers(source, 1, &buffer);
    }
    PlayQueued(source);
    return true;
}

void SoundStream::Run() {
    CallThreadCrashHook();
    if (!alcGetCurrentContext()) m_Streaming = false;
    const ALuint source = m_Source->m_Source;
    while (m_Streaming) {
        {
            std::unique_lock<std::mutex> lock(m_PositionLock);
            m_Wake.wait_for(lock, std::chrono::milliseconds(kCycleMilliseconds),
                            [this] { return m_WakeRequested || !m_Streaming; });
            m_WakeRequested = false;
            // A Play before this cycle found the stream playing: nothing to restart.
            m_PlayRequested = false;
            ++m_CyclesStarted;
        }
        if (!m_Streaming) break;
        const bool paused = m_Paused;
        CarryOutSeekRequest(paused);
        const bool ended = !paused && !RefillPlayed();
        if (!ended) {
            ALint state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING && paused)
                alSourcePause(source);
            else if (state == AL_PAUSED && !paused)
                alSourcePlay(source);
        }
        {
            std::lock_guard<std::mutex> lock(m_PositionLock);
            ++m_CyclesFinished;
        }
        m_CycleDone.notify_all();
        if (ended) break;
    }
    {
        std::lock_guard<std::mutex> lock(m_PositionLock);
        m_WorkerServing = false;
    }
    m_CycleDone.notify_all();
}

}  // namespace Vek
