/*
 * Listens to a recording device on its own thread and publishes the loudness and pitch of the
 * latest recording. Run repeats one cycle: open the device, fill one buffer, close it, analyse the
 * samples and store both results. m_Lock guards the results and the stop flag, the state shared
 * with callers; GetValues reads the former, while RequestStop sets the latter and wakes the
 * waiting thread. An orderly shutdown is RequestStop followed by Join, as the destructor does it.
 */
#include "launcher/core/lum_pitch_detector.h"

#include "compat/capture/capture.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"
#include "engine/platform/media/pitch_estimation.h"
#include "launcher/core/lum_settings.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace {

// One 16-bit channel makes a block of 1 * 16 / 8 = 2 bytes, so the byte rate is twice the sample
// rate.
capture::Format CaptureFormat() {
    capture::Format f;
    f.m_Channels = 1;
    f.m_SamplesPerSecond = LumPitchDetector::kSampleRate;
    f.m_BitsPerSample = 16;
    f.m_BlockAlign = 2;
    f.m_BytesPerSecond = LumPitchDetector::kSampleRate * 2;
    return f;
}

}  // namespace

LumPitchDetector::LumPitchDetector() = default;

LumPitchDetector::~LumPitchDetector() {
    // The stop request has to precede the join, or the join would wait on a thread still
    // recording. Both happen here because Run uses this object's members.
    RequestStop();
    if (m_SystemThread && m_SystemThread->joinable()) m_SystemThread->join();
}

bool LumPitchDetector::StartIfAllowed() {
    if (!LumSettings::Get()->m_MicrophonePitch) return false;
    Get()->Start();
    return true;
}

void LumPitchDetector::Start() {
    if (m_Running.load()) return;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // A stop left over from an earlier run would otherwise end the new thread at its first
        // wait. Starting while the thread runs changes nothing, not even a pending stop.
        m_StopRequested = false;
    }
    Vek::Thread::Start();
}

void LumPitchDetector::RequestStop() {
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_StopRequested = true;
    }
    m_Wake.notify_all();
}

void LumPitchDetector::Join() {
    if (m_SystemThread && m_SystemThread->joinable()) m_SystemThread->join();
}

LumPitchDetector::Analysis LumPitchDetector::GetValues() {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Both values are copied under one lock, so they belong to the same recording.
    return Analysis{m_Amplitude, m_Pitch};
}

bool LumPitchDetector::WaitForStop() {
    std::unique_lock<std::mutex> lock(m_Lock);
    // The predicate covers a request made before the wait began as well as spurious wake-ups. True
    // means stop; false means the poll time has passed.
    return m_Wake.wait_for(lock, std::chrono::milliseconds(kPollMilliseconds), [this] { return m_StopRequested; });
}

LumPitchDetector::Analysis LumPitchDetector::Analyse(const s16* samples, u32 count) {
    Analysis result;
    if (!samples || count == 0) return result;
    // At least kPitchAnalysisLength values are provided for the estimator; a shorter recording is
    // filled up with zeros.
    std::vector<f64> values(std::max<u32>(count, u32(Vek::kPitchAnalysisLength)), 0.0);
    f32 sum = 0;
    for (u32 i = 0; i < count; ++i) {
        values[i] = f64(samples[i]);
        sum += f32(std::fabs(values[i]));
    }
    // The mean of the absolute samples: 100 and -300 give 200. The zeros added as padding do not
    // count.
    result.m_Amplitude = sum / f32(count);
    // From a fresh state the smoothing passes the raw estimate through.
    Vek::PitchTrackerState state;
    state.m_PreviousPitch = -1;
    state.m_Confidence = -1;
    result.m_Pitch = f32(Vek::SmoothPitch(state, Vek::EstimatePitch(values.data())));
    return result;
}

// Failures end the thread instead of being retried, and the last published values then stay
// readable.
void LumPitchDetector::Run() {
    Vek::CallThreadCrashHook();
    const unsigned devices = capture::CountDevices();
    if (devices == 0) {
        Vek::Log(Vek::kLogInfo, "no audio recording devices found");
        return;
    }
    for (unsigned i = 0; i < devices; ++i) {
        capture::DeviceCaps caps;
        if (const int error = capture::GetDeviceCaps(i, &caps)) {
            Vek::Log(Vek::kLogInfo, "Error while checking device caps: %d", error);
            return;
        }
    }
    const capture::Format format = CaptureFormat();
    std::vector<s16> samples(kCaptureSamples);
    for (;;) {
        if (const int error = capture::QueryFormat(m_DeviceId, format)) {
            Vek::Log(Vek::kLogWarning, "%s",
                     error == capture::kCaptureBadFormat ? "In audio not supported" : "Error opening waveform device.");
            return;
        }
        capture::Device* device = nullptr;
        if (const int error = capture::Open(&device, m_DeviceId, format)) {
            Vek::Log(Vek::kLogInfo, "Failed to create handle error %d", error);
            return;
        }
        capture::Buffer buffer;
        buffer.m_Data = samples.data();
        buffer.m_Size = kCaptureBytes;
        // The steps form a chain in which the first failure skips the rest and leaves its code in
        // error, so a single place below closes the device.
        int error = capture::PrepareBuffer(device, &buffer);
        if (error) {
            Vek::Log(Vek::kLogInfo, "Failed to prapare header errir %d", error);
        } else if ((error = capture::AddBuffer(device, &buffer)) != 0) {
            Vek::Log(Vek::kLogInfo, "Failed to insert buffer error %d", error);
        } else if ((error = capture::Start(device)) != 0) {
            Vek::Log(Vek::kLogInfo, "Failed to record %d", error);
        }
        if (error) {
            capture::Reset(device);
            capture::Close(device);
            return;
        }
        // Unpreparing doubles as the completion test: it is refused while the buffer is being
        // filled, and the loop waits one poll interval between attempts.
        while (capture::UnprepareBuffer(device, &buffer) == capture::kCaptureStillRecording) {
            if (WaitForStop()) {
                // A stop in mid-recording discards the partial samples. The reset comes first
                // because the buffer cannot be unprepared while it is still recording.
                capture::Reset(device);
                capture::UnprepareBuffer(device, &buffer);
                capture::Close(device);
                return;
            }
        }
        if (const int error = capture::Close(device)) {
            Vek::Log(Vek::kLogInfo, "Failed to close  %d", error);
            return;
        }
        // The analysis runs before the lock is taken, so GetValues does not wait for it.
        const Analysis values = Analyse(samples.data(), kCaptureSamples);
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Amplitude = values.m_Amplitude;
        m_Pitch = values.m_Pitch;
        // Catches a stop that arrived after the last poll, before the device is opened again.
        if (m_StopRequested) return;
    }
}
