#pragma once
// Listens to the default microphone on a worker thread and keeps two live
// values under a lock: the mean loudness of the latest capture (on the
// 16-bit scale) and the pitch in hertz of the voice or tone in it (0 for
// none). Each capture is one recording of 2940 samples (66.7 ms) at 44.1 kHz,
// mono, 16 bits; the device is opened and closed for every capture.
//
// It runs only while the player has the option on ("MicrophonePitch" of the
// launcher settings): StartIfAllowed is the way to start it. The thread waits
// for the microphone without spinning and ends as soon as a stop is asked;
// the first device error ends it for good.

#include "engine/core/root/singleton.h"
#include "engine/core/root/thread.h"
#include "engine/core/types.h"

#include <condition_variable>
#include <mutex>

class LumPitchDetector : public Vek::Thread, public Vek::Singleton<LumPitchDetector> {
public:
    static constexpr u32 kSampleRate = 44100;
    static constexpr u32 kCaptureSamples = 2940;
    static constexpr u32 kCaptureBytes = kCaptureSamples * 2;
    // The system's default capture device.
    static constexpr u32 kDefaultDevice = 0xFFFFFFFFu;

    struct Analysis {
        f32 m_Amplitude = 0;
        f32 m_Pitch = 0;
    };

    LumPitchDetector();
    // Asks the thread to stop and waits for it.
    ~LumPitchDetector() override;
    static LumPitchDetector* Get() { return Vek::Singleton<LumPitchDetector>::Get(); }

    // Creates the detector and starts it when the player's option is on;
    // true when it runs. A flag of saved game data alone starts nothing.
    static bool StartIfAllowed();
    // Starts the capture thread unless it runs already.
    void Start();
    // The thread ends at its next look at the request (at most one poll
    // interval while a capture is waited for).
    void RequestStop();
    void Join();

    // The loudness and pitch of one capture: the mean absolute sample and
    // the wavelet pitch estimate, passed through a fresh smoothing state.
    static Analysis Analyse(const s16* samples, u32 count);
    Analysis GetValues();

    // How long the thread sleeps between looks at the microphone.
    static constexpr u32 kPollMilliseconds = 10;

    std::mutex m_Lock;
    f32 m_Amplitude = 0;
    f32 m_Pitch = 0;
    bool m_StopRequested = false;
    u32 m_DeviceId = kDefaultDevice;

protected:
    void Run() override;

private:
    // Waits one poll interval or until a stop is asked; true for a stop.
    bool WaitForStop();
    std::condition_variable m_Wake;
};
