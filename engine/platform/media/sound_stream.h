#pragma once
// Streamed music: an Ogg Vorbis file kept open and fed through a queue of ten
// OpenAL buffers that the stream's own worker thread refills. A load (or a
// seek without the worker) decodes only the first two; the worker decodes
// the others as soon as it serves the stream.
//
// While the worker runs it alone touches the decoder, the decode buffer and
// the queue; the main thread hands it seeks as requests and waits for their
// result. Flags read by both threads are atomic; the played time, the seek
// request and the worker's cycle counters are guarded by the position lock.

#include "engine/core/resources/resource.h"
#include "engine/core/root/thread.h"
#include "engine/platform/media/vorbis_decoder.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace Vek {

struct SoundInstance;

class SoundStream : public Thread, public Resource {
    VEK_DECLARE_CLASS(SoundStream)

    static constexpr u32 kBufferCount = 10;
    // Pieces decoded and queued before the worker serves the stream.
    static constexpr u32 kFirstBuffers = 2;
    // The worker's refill period.
    static constexpr u32 kCycleMilliseconds = 50;

    explicit SoundStream(const VekString& path = VekString());
    ~SoundStream() override;

    // Opens the file (kept until the stream is closed) and queues the first
    // two pieces.
    bool Load(File* file) override;
    bool Play(bool loop = false, u32 group = 1, bool releaseWhenStopped = false);
    // The worker pauses the source; pauses add up.
    void Pause();
    void Resume();
    s32 GetPauseCount();
    // While the source plays or the worker still serves the stream.
    bool IsPlaying();
    void SetVolume(f32 volume);
    f32 GetVolume() const;
    // Moves the decoder to seconds. On a playing stream the queued audio
    // still plays first; otherwise the queue is refilled from there.
    bool Seek(f32 seconds);
    // Adds dt to the played time while the stream plays.
    bool Update(VekTime dt) override;
    // Stops the worker, empties the queue and closes the decoder and the file.
    void Close();

    f64 GetDuration() const { return m_Duration; }
    f32 GetPlayedTime();
    u32 GetDecodeBufferSize() const { return m_DecodeBufferSize; }
    u32 GetChannels() const { return m_Channels; }
    u32 GetRate() const { return m_Rate; }
    u32 GetSourceName() const;
    bool IsLoaded() const { return m_Decoder.IsOpen() && m_DecodeBuffer; }

    // Wakes the worker and returns once it has run one whole refill cycle that
    // began after the call (at once when no worker serves the stream). Lets
    // callers that render faster than real time keep the queue filled.
    void WaitForRefill();

    // Stops the stream for good and gives its source back (the manager goes).
    void DropSource();

protected:
    void Run() override;
    // Worker: the decoder reached the end of the file and is rewound; the
    // stream goes on when it loops or a Play came meanwhile.
    virtual void OnDecoderEnd() {}

private:
    // The decode buffer size for a channel count and rate; 0 for other counts.
    static u32 DecodeBufferSize(u32 channels, u32 rate);
    // Queues the first pieces from where the decoder stands.
    void FillQueue();
    // Decodes the next piece into the buffer and queues it; false at the end
    // of the file.
    bool QueueNextPiece(u32 buffer);
    // Worker: queues the pieces FillQueue left.
    void FillUnfilled();
    void DetachBuffers();
    bool SeekDecoder(f32 seconds);
    // Worker: unqueues the played buffers and refills them; false when a
    // stream without loop reached its end.
    bool RefillPlayed();
    // Worker, at the end of the file: whether the stream goes on from the
    // start; when it does not, the worker stops serving in the same step, so a
    // Play either finds it serving and is seen here, or starts a new worker.
    bool GoesOnAfterEnd();
    void PlayQueued(u32 source);
    void CarryOutSeekRequest(bool paused);
    void WakeWorker();

    File* m_File = nullptr;
    VorbisDecoder m_Decoder;
    u32 m_Buffers[kBufferCount] = {};
    // Buffers taken off the queue at the end of the file, without new audio
    // (the worker's; refilled when the stream goes on).
    u32 m_Spare[kBufferCount] = {};
    u32 m_SpareCount = 0;
    // The last buffers of m_Buffers that a filling of the queue left to the
    // worker, which decodes them before anything else.
    u32 m_UnfilledCount = 0;
    // Loaded or sought while no worker serves: the queue is filled by the next Play.
    bool m_FillPending = false;
    SoundInstance* m_Source = nullptr;
    f64 m_Duration = 0.0;
    u32 m_Rate = 0;
    s32 m_Format = 0;
    u32 m_Channels = 0;
    std::unique_ptr<u8[]> m_DecodeBuffer;
    u32 m_DecodeBufferSize = 0;
    std::atomic<bool> m_Loop{false};
    // The worker keeps running while set.
    std::atomic<bool> m_Streaming{false};
    // The worker holds the source paused while set.
    std::atomic<bool> m_Paused{false};

    std::mutex m_PositionLock;
    std::condition_variable m_Wake;
    std::condition_variable m_CycleDone;
    f32 m_PlayedTime = 0.0f;
    bool m_WakeRequested = false;
    // From Play starting the worker until the worker has left the decoder.
    bool m_WorkerServing = false;
    // A Play reached the serving worker during its current cycle.
    bool m_PlayRequested = false;
    bool m_SeekPending = false;
    f32 m_SeekTarget = 0.0f;
    bool m_SeekResult = false;
    u64 m_CyclesStarted = 0;
    u64 m_CyclesFinished = 0;
};

// A strong reference to a stream.
using SoundStreamRef = RefPtr<SoundStream>;

}  // namespace Vek
