// The pitch detector: the analysis of synthetic buffers, the capture thread
// over a scripted capture backend (its errors, its waits and its stops), the
// real backend without a microphone, and the player's option.

#include "compat/capture/capture.h"
#include "launcher/core/lum_pitch_detector.h"
#include "launcher/core/lum_settings.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <numbers>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Makes 16-bit mono samples of a sine at 44100 per second. The amplitude is the peak and has to
// stay within 32767 to fit a sample.
std::vector<s16> Tone(f64 hz, f64 amplitude, u32 count) {
    std::vector<s16> s(count);
    for (u32 i = 0; i < count; ++i)
        s[i] = s16(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * f64(i) / 44100.0)));
    return s;
}

// A capture backend that answers as the test says: errors at chosen calls,
// a buffer that fills after some polls with a tone, and a hook per capture.
class ScriptedCapture : public capture::Backend {
public:
    // Each Open allocates one of these and Close deletes it, so m_OpenDevices returns to 0 only if
    // the detector pairs its calls.
    struct FakeDevice : capture::Device {};

    unsigned CountDevices() override { return m_Devices; }
    int GetDeviceCaps(unsigned, capture::DeviceCaps*) override { return m_CapsError; }
    int QueryFormat(unsigned id, const capture::Format& format) override {
        // The query is recorded before the scripted answer is given, so a refused format can be
        // inspected as well.
        m_Formats.push_back(format);
        m_QueriedIds.push_back(id);
        return m_QueryError;
    }
    int Open(capture::Device** device, unsigned, const capture::Format&) override {
        // A failing Open creates no device and counts none, so the detector has nothing to close
        // after it.
        if (m_OpenError) return m_OpenError;
        *device = new FakeDevice;
        ++m_OpenDevices;
        return capture::kCaptureOk;
    }
    int PrepareBuffer(capture::Device*, capture::Buffer* buffer) override {
        m_BufferSize = buffer->m_Size;
        return m_PrepareError;
    }
    int AddBuffer(capture::Device*, capture::Buffer*) override { return m_AddError; }
    int Start(capture::Device*) override {
        // Polls are counted per capture, so m_FillAfter applies afresh to each one.
        m_Polls = 0;
        return m_StartError;
    }
    // The detector polls by trying to take the buffer back, so this call is the clock of the whole
    // script. It runs on the capture thread, while the test thread may be waiting in WaitForPolls;
    // hence the lock around the list of times.
    int UnprepareBuffer(capture::Device*, capture::Buffer* buffer) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_PollTimes.push_back(Clock::now());
        }
        m_Polled.notify_all();
        // With m_FillAfter at 2, polls 0 and 1 answer "still recording" and the third fills the
        // buffer. After a Reset the buffer is not filled any more until Close clears the flag.
        if (m_Reset || m_FillAfter < 0 || m_Polls++ < m_FillAfter) return capture::kCaptureStillRecording;
        // The size is in bytes and a sample takes two, so 5880 bytes hold 2940 samples.
        const std::vector<s16> tone = Tone(m_Hz, m_Amplitude, buffer->m_Size / 2);
        std::memcpy(buffer->m_Data, tone.data(), buffer->m_Size);
        buffer->m_Recorded = buffer->m_Size;
        ++m_Captures;
        // The hook runs on the capture thread after the buffer is filled, so a pitch it changes is
        // heard from the next capture on.
        if (m_OnCapture) m_OnCapture(m_Captures);
        return capture::kCaptureOk;
    }
    int Reset(capture::Device*) override {
        m_Reset = true;
        return capture::kCaptureOk;
    }
    int Close(capture::Device* device) override {
        delete device;
        // The device is gone and counted as closed even when an error is returned, so a failing
        // Close does not look like a device left open.
        --m_OpenDevices;
        m_Reset = false;
        return m_CloseError;
    }
    // Waits (on a condition, without a time limit that matters) until the
    // thread has polled the buffer n times.
    void WaitForPolls(size_t n) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // Polls made before the wait began count too. After 60 seconds the wait gives up silently,
        // so a caller that needs the polls has to check their number itself.
        m_Polled.wait_for(lock, std::chrono::seconds(60), [&] { return m_PollTimes.size() >= n; });
    }

    // The defaults describe a working microphone: one device, no errors, and a buffer that is full
    // at the first poll. A test changes only what it is about, before it starts the detector.
    unsigned m_Devices = 1;
    int m_CapsError = 0, m_QueryError = 0, m_OpenError = 0, m_PrepareError = 0, m_AddError = 0, m_StartError = 0,
        m_CloseError = 0;
    // Polls answered with "still recording" before the buffer is full; -1 never full.
    int m_FillAfter = 0;
    f64 m_Hz = 440, m_Amplitude = 8000;
    std::function<void(int)> m_OnCapture;
    int m_OpenDevices = 0, m_Captures = 0, m_Polls = 0;
    u32 m_BufferSize = 0;
    bool m_Reset = false;
    std::vector<capture::Format> m_Formats;
    std::vector<unsigned> m_QueriedIds;
    std::mutex m_Mutex;
    std::condition_variable m_Polled;
    std::vector<Clock::time_point> m_PollTimes;
};

class PitchDetector : public ::testing::Test {
protected:
    void SetUp() override { capture::SetBackend(&m_Capture); }
    // Detectors made in a test body are destroyed before this runs, and a destroyed detector has
    // ended its thread, so the script is not swapped out under a running capture.
    void TearDown() override { capture::SetBackend(nullptr); }
    ScriptedCapture m_Capture;
};

TEST(PitchAnalysis, AToneGivesItsPitchAndSilenceNone) {
    const std::vector<s16> tone = Tone(440, 10000, LumPitchDetector::kCaptureSamples);
    const LumPitchDetector::Analysis a = LumPitchDetector::Analyse(tone.data(), u32(tone.size()));
    EXPECT_NEAR(a.m_Pitch, 440, 440 * 0.02);
    // The amplitude is the mean of the absolute samples, not the peak. For a sine that is 2 / pi
    // of the peak: 10000 gives about 6366.
    EXPECT_NEAR(a.m_Amplitude, 10000 * 2 / std::numbers::pi, 60);

    const std::vector<s16> silence(LumPitchDetector::kCaptureSamples, 0);
    const LumPitchDetector::Analysis quiet = LumPitchDetector::Analyse(silence.data(), u32(silence.size()));
    EXPECT_EQ(quiet.m_Pitch, 0);
    EXPECT_EQ(quiet.m_Amplitude, 0);
}

// The first capture hears 440 Hz, and its hook sets 220 for the second, whose hook asks for the
// stop. A result near 220 therefore proves that the second capture was still analysed and
// published.
TEST_F(PitchDetector, CapturesUntilAskedToStopAndPublishesTheLastCapture) {
    LumPitchDetector detector;
    m_Capture.m_FillAfter = 2;
    m_Capture.m_OnCapture = [&](int captures) {
        if (captures == 1) m_Capture.m_Hz = 220;
        // Asking from inside the hook places the stop in the middle of a capture each time, with
        // no dependence on timing.
        if (captures == 2) detector.RequestStop();
    };
    detector.Start();
    detector.Join();
    EXPECT_EQ(m_Capture.m_Captures, 2) << "the capture under way when the stop came is finished and published";
    EXPECT_EQ(m_Capture.m_OpenDevices, 0) << "each capture opens and closes the device";
    // 2940 samples of two bytes, which is a fifteenth of a second at 44100 per second.
    EXPECT_EQ(m_Capture.m_BufferSize, 5880u);
    ASSERT_FALSE(m_Capture.m_Formats.empty());
    EXPECT_EQ(m_Capture.m_Formats[0].m_SamplesPerSecond, 44100u);
    EXPECT_EQ(m_Capture.m_Formats[0].m_BytesPerSecond, 88200u);
    EXPECT_EQ(m_Capture.m_QueriedIds[0], capture::kDefaultDevice);
    const LumPitchDetector::Analysis v = detector.GetValues();
    EXPECT_NEAR(v.m_Pitch, 220, 220 * 0.02);
    // The scripted peak of 8000 has a mean of about 5093, so 4000 leaves room for error.
    EXPECT_GT(v.m_Amplitude, 4000);
}

TEST_F(PitchDetector, WaitsForTheMicrophoneWithoutSpinningAndStopsAtOnce) {
    LumPitchDetector detector;
    // The buffer never fills, so only the request to stop can end the thread.
    m_Capture.m_FillAfter = -1;
    detector.Start();
    m_Capture.WaitForPolls(3);
    detector.RequestStop();
    detector.Join();
    ASSERT_GE(m_Capture.m_PollTimes.size(), 3u);
    // Two waits of a poll interval lie between the first and the third look.
    EXPECT_GE(m_Capture.m_PollTimes[2] - m_Capture.m_PollTimes[0],
              std::chrono::milliseconds(2 * LumPitchDetector::kPollMilliseconds));
    EXPECT_EQ(m_Capture.m_OpenDevices, 0) << "the device is closed on the way out";
    EXPECT_EQ(m_Capture.m_Captures, 0);

    // A detector destroyed while it waits ends its thread first.
    {
        LumPitchDetector waiting;
        // Emptied so that the wait below counts the new detector's polls. The first detector has
        // been joined, so no thread is adding to the list.
        m_Capture.m_PollTimes.clear();
        waiting.Start();
        m_Capture.WaitForPolls(1);
    }
    EXPECT_EQ(m_Capture.m_OpenDevices, 0);
}

// Each row makes one backend call fail and names the line the detector must log. The texts are
// compared as they are logged, spelling and double blanks included, so they have to change
// together with the detector's own.
TEST_F(PitchDetector, EveryCaptureErrorIsLoggedAndEndsTheThread) {
    struct Case {
        // A pointer to member, so that one loop can set a different error field for each row.
        int ScriptedCapture::*m_Field;
        int m_Error;
        const char* m_Message;
    } cases[] = {
        {&ScriptedCapture::m_CapsError, 2, "Error while checking device caps: 2"},
        {&ScriptedCapture::m_QueryError, capture::kCaptureBadFormat, "In audio not supported"},
        {&ScriptedCapture::m_QueryError, capture::kCaptureError, "Error opening waveform device."},
        {&ScriptedCapture::m_OpenError, 4, "Failed to create handle error 4"},
        {&ScriptedCapture::m_PrepareError, 7, "Failed to prapare header errir 7"},
        {&ScriptedCapture::m_AddError, 11, "Failed to insert buffer error 11"},
        {&ScriptedCapture::m_StartError, 5, "Failed to record 5"},
        {&ScriptedCapture::m_CloseError, 1, "Failed to close  1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Message);
        // Declared before the detector, so it is destroyed after it and outlives the capture
        // thread.
        ScriptedCapture script;
        script.*c.m_Field = c.m_Error;
        capture::SetBackend(&script);
        LumPitchDetector detector;
        VekTest::LogCapture log;
        detector.Start();
        detector.Join();
        EXPECT_TRUE(log.Contains(c.m_Message));
        EXPECT_EQ(script.m_OpenDevices, 0);
        // One capture is possible only in the row where Close fails, because that call comes after
        // the buffer was filled. Even then nothing is published.
        EXPECT_LE(script.m_Captures, 1);
        // No capture got through: the values stay as they were.
        EXPECT_EQ(detector.GetValues().m_Pitch, 0);
        EXPECT_EQ(detector.GetValues().m_Amplitude, 0);
    }
}

TEST_F(PitchDetector, WithoutACaptureDeviceItSaysSoAndDoesNothing) {
    m_Capture.m_Devices = 0;
    {
        LumPitchDetector detector;
        VekTest::LogCapture log;
        detector.Start();
        detector.Join();
        EXPECT_TRUE(log.Contains("no audio recording devices found"));
        // The device count is asked first: with none, the detector does not get as far as querying
        // a format.
        EXPECT_TRUE(m_Capture.m_Formats.empty());
    }
    // OpenAL Soft's null back-end has no capture device either.
    capture::SetBackend(nullptr);
    EXPECT_EQ(capture::CountDevices(), 0u);
    LumPitchDetector detector;
    VekTest::LogCapture log;
    detector.Start();
    detector.Join();
    EXPECT_TRUE(log.Contains("no audio recording devices found"));
    EXPECT_EQ(detector.GetValues().m_Amplitude, 0);
}

TEST_F(PitchDetector, OnlyThePlayersOptionStartsIt) {
    VekTest::TempDir dir;
    LumSettings settings((dir.Path() / "registry.xml").string());
    // Constructing the settings makes them the current ones, which is where StartIfAllowed finds
    // the option.
    ASSERT_EQ(LumSettings::Get(), &settings);
    // Without a device the thread ends by itself, so the Join below needs no request to stop.
    m_Capture.m_Devices = 0;
    EXPECT_FALSE(LumPitchDetector::StartIfAllowed()) << "off unless the player turned it on";
    EXPECT_FALSE(LumPitchDetector::Exists());
    settings.SetMicrophonePitch(true, false);
    VekTest::LogCapture log;
    // True means that the detector was started, not that a microphone works: the log shows that
    // this one found none.
    EXPECT_TRUE(LumPitchDetector::StartIfAllowed());
    LumPitchDetector::Get()->Join();
    EXPECT_TRUE(log.Contains("no audio recording devices found"));
}

}  // namespace
