#pragma once
// One playing video: its clock, the queue of frames its manager's worker
// threads decode ahead, and the sound decoded with them. Every operation
// here is for the thread that owns the manager.

#include "compat/page_memory.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace video {

class Manager;
class TheoraDecoder;

// Four bytes per pixel in the order B, G, R, A.
enum OutputMode : int {
    // The fourth byte is 255, or the picture's light for a film whose
    // comment "ALPHA=light" says that its brightness is its opacity.
    kOutputBgra = 7,
    // The fourth byte carries no alpha (it is 255 as well).
    kOutputBgrx = 8,
};

struct Frame {
    // Width x height pixels of four bytes, rows packed one after another.
    const uint8_t* Pixels() const { return reinterpret_cast<const uint8_t*>(m_Pixels.data()); }

    // The frame's number in the clip, from 0.
    int m_Number = 0;
    // When it is due on the clip's clock, in seconds.
    double m_Time = 0;
    // Different for every picture the clip hands out, also when a frame
    // buffer is used again.
    uint64_t m_Serial = 0;

private:
    friend class Clip;
    compat::PageVector<uint32_t> m_Pixels;
    uint64_t m_Generation = 0;
};

class Clip {
public:
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // The pictures' size, of the frames' pixels.
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // The size the film is shown at: its pictures' times its display scale.
    int DisplayWidth() const { return m_Width * m_DisplayScale; }
    int DisplayHeight() const { return m_Height * m_DisplayScale; }
    double FrameRate() const { return m_FrameRate; }
    OutputMode Mode() const { return m_Mode; }
    int PrecachedFrames() const { return m_Capacity; }
    std::string Description() const { return m_Description; }
    // Exact once the end has been decoded; before, as the stream's last page says.
    int FrameCount() const;
    // Seconds on the clip's clock; every restart adds the clip's length.
    // A clip without sound changes frames on the ticks of its frame rate on
    // the manager's clock, so clips of one rate change frames together: when
    // it is made or seeks, its clock starts up to one frame period ahead of
    // the frame's time (the frame is due at once and is shown that much
    // shorter). A clip with sound keeps its own clock, to stay with it.
    double Time() const;

    // The newest frame whose time has come, or null; frames passed over are
    // dropped. It is answered again until a newer one is due, and stays valid
    // until PopFrame or the next DueFrame.
    Frame* DueFrame();
    // Gives the due frame back to the clip.
    void PopFrame();
    // The last frame has been shown for its full time and no restart follows.
    bool IsDone() const;
    // Drops the queued frames and continues at frame n (clamped to the clip),
    // with the clock at that frame's time.
    void Seek(int n);
    // When set, the clip starts again from its first frame at its end.
    void SetAutoRestart(bool restart);
    bool AutoRestart() const;
    // Blocks until fill x the precached frames are ready or no more will
    // come, at most maxSeconds; true when the cache is filled so far.
    bool WaitForCache(float fill, float maxSeconds);
    // Decoded frames waiting to be shown; 0 while a seek is under way.
    int ReadyFrameCount() const;
    // The share of the decoding threads the clip gets against the others
    // (1 normal); at 0 or below it is not decoded at all.
    void SetPriority(float priority);
    float Priority() const;

    // Sound of the clip's Vorbis stream, when it has one.
    bool HasAudio() const { return m_AudioChannels > 0; }
    int AudioChannels() const { return m_AudioChannels; }
    int AudioRate() const { return m_AudioRate; }
    // Takes up to frames sample frames (interleaved floats, -1..1) of the
    // sound decoded so far; returns the number taken. At most a few seconds
    // are kept: older sound that nobody takes is dropped.
    int ReadAudio(float* out, int frames);

private:
    friend class Manager;
    Clip(Manager* manager, std::unique_ptr<TheoraDecoder> decoder, OutputMode mode, int precachedFrames);

    // What a worker was asked to do, taken under the manager's lock.
    struct Job {
        Frame* m_Buffer = nullptr;
        uint64_t m_Generation = 0;
        int m_SeekTarget = -1;
        bool m_Restart = false;
        double m_Clock = 0;
        double m_PassStart = 0;
    };
    struct Result {
        bool m_HaveFrame = false;
        bool m_Converted = false;
        int m_Index = 0;
        bool m_AtEnd = false;
        int m_FrameCount = 0;
        std::vector<float> m_Audio;
    };

    // Under the manager's lock.
    // The clock for frame n that keeps the frame changes on the shared ticks.
    double ClockAt(int n) const;
    bool NeedsWork() const;
    int ReadyCount() const { return int(m_Ready.size()); }
    Job TakeJob();
    void Finish(const Job& job, Result& result);
    void Recycle(Frame* frame);
    // Without the lock, on the worker that took the job.
    void Work(Job& job, Result& result);

    Manager* m_Manager;
    std::unique_ptr<TheoraDecoder> m_Decoder;
    const OutputMode m_Mode;
    const int m_Capacity;
    int m_Width = 0, m_Height = 0;
    int m_DisplayScale = 1;
    double m_FrameRate = 0;
    std::string m_Description;
    int m_AudioChannels = 0, m_AudioRate = 0;

    // Guarded by the manager's mutex.
    std::deque<Frame*> m_Ready;
    std::vector<Frame*> m_Free;
    Frame* m_Held = nullptr;
    double m_Clock = 0;
    // Clock time of frame 0 in the decoder's current pass.
    double m_PassStart = 0;
    // Clock time at which the last pass ends (set when the decoder reaches the end).
    double m_EndTime = 0;
    int m_FrameCount = 0;
    bool m_Busy = false;
    bool m_AtEnd = false;
    bool m_AutoRestart = false;
    int m_SeekTarget = -1;
    float m_Priority = 1.0f;
    uint64_t m_Generation = 1;
    uint64_t m_NextSerial = 1;
    std::deque<float> m_Audio;
    size_t m_AudioLimit = 0;
};

}  // namespace video
