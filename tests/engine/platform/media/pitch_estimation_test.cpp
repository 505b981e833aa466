/*
 * Feeds signals of known period to the pitch estimator, and sequences of estimates to the smoother
 * that follows it, and compares both with expected values. A period in samples corresponds to
 * 44100 / period in Hz. The smoother's history lives in a PitchTrackerState that the caller passes
 * to each call, so the order of the calls matters.
 */
#include "engine/platform/media/pitch_estimation.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace Vek;

namespace {

constexpr size_t kCaptured = 2940;

std::vector<f64> Tone(f64 period, f64 amplitude, f64 phase = 0.3) {
    std::vector<f64> s(kCaptured);
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2 * M_PI * f64(i) / period + phase);
    return s;
}

}  // namespace

TEST(PitchEstimation, PowerOfTwoAndBitCount) {
    // The bit count is the place of the highest set bit, counted from 1: 2940 lies between 2048
    // and 4096, so it takes 12 bits.
    const struct {
        u32 value;
        bool power;
        u32 bits;
    } cases[] = {{0, true, 0}, {1, false, 1}, {2, true, 2}, {3, false, 2}, {4, true, 3},
                 {6, false, 3}, {2048, true, 12}, {2940, false, 12}, {4096, true, 13}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsPowerOfTwo(c.value), c.power) << c.value;
        EXPECT_EQ(CountBits(c.value), c.bits) << c.value;
    }
}

TEST(PitchEstimation, ToneOfHundredSamplesIs441Hz) {
    // The temporary vector lives until the end of the full expression, so data() stays valid
    // during the call.
    EXPECT_DOUBLE_EQ(EstimatePitch(Tone(100, 8000).data()), 441.0);
    // Only the first 2048 samples count: what follows cannot change the result.
    std::vector<f64> s = Tone(100, 8000);
    // Values up to 180000 dwarf the tone's 8000, so reading even a little past the analysed part
    // would upset the estimate.
    for (size_t i = kPitchAnalysisLength; i < s.size(); ++i) s[i] = (i % 7) * 30000.0;
    EXPECT_DOUBLE_EQ(EstimatePitch(s.data()), 441.0);
}

TEST(PitchEstimation, OtherPeriodsAndSilence) {
    EXPECT_NEAR(EstimatePitch(Tone(200, 3000).data()), 220.5, 0.5);
    // The exact value is 700 Hz. A period off by one whole sample, 64, would give about 689 and
    // fail the tolerance.
    EXPECT_NEAR(EstimatePitch(Tone(63, 3000).data()), 44100.0 / 63, 5.0);
    EXPECT_EQ(EstimatePitch(std::vector<f64>(kCaptured, 0.0).data()), 0.0);
    // A constant level does not deviate from its own mean, so it counts as silence whatever its
    // height.
    EXPECT_EQ(EstimatePitch(std::vector<f64>(kCaptured, 1234.0).data()), 0.0);
}

TEST(PitchEstimation, ExtremaBelowTheThresholdAreIgnored) {
    // Broad up and down pulses every 100 samples and a small, fast ripple
    // around the mean: the ripple's extrema stay under three quarters of the
    // largest deviation.
    std::vector<f64> s(kCaptured);
    for (size_t i = 0; i < s.size(); ++i) {
        // Triangles 10 high, centred on samples 25 and 75 and 0 from 10 samples away. Scaled by
        // 100 they peak at 1000 against a ripple of 40, which by itself would read as 44100 / 6 =
        // 7350 Hz.
        const f64 up = std::max(0.0, 10.0 - std::fabs(f64(i % 100) - 25.0));
        const f64 down = std::max(0.0, 10.0 - std::fabs(f64(i % 100) - 75.0));
        s[i] = (up - down) * 100.0 + 40.0 * std::sin(2 * M_PI * f64(i) / 6.0);
    }
    EXPECT_NEAR(EstimatePitch(s.data()), 441.0, 1.0);
}

TEST(PitchEstimation, SmoothingSequences) {
    const struct {
        const char* name;
        std::vector<f64> in;
        std::vector<f64> out;
    } cases[] = {
        {"first estimate after silence", {0, 0, 300}, {0, 0, 300}},
        {"half pitch corrected once trusted",
         {200, 200, 200, 200, 200, 100, 200},
         {200, 200, 200, 200, 200, 200, 200}},
        {"double pitch corrected once trusted", {200, 200, 200, 400}, {200, 200, 200, 200}},
        {"octave jump not corrected before trust", {200, 200, 100}, {200, 200, 200}},
        {"four drop-outs bridged, the fifth ends",
         {200, 200, 200, 200, 200, 0, 0, 0, 0, 0},
         {200, 200, 200, 200, 200, 200, 200, 200, 200, 0}},
        {"outlier keeps the previous pitch", {200, 200, 200, 330, 200}, {200, 200, 200, 200, 200}},
        {"outlier at confidence 0 is taken", {200, 0, 330, 330}, {200, 0, 330, 330}},
        {"slow drift is followed", {200, 230, 260}, {200, 230, 260}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh state, since the same input can give different results: a 0 is
        // bridged after five steady 200s but taken as it is after a single one.
        PitchTrackerState state;
        std::vector<f64> got;
        for (f64 p : c.in) got.push_back(SmoothPitch(state, p));
        EXPECT_EQ(got, c.out) << c.name;
    }
}

TEST(PitchEstimation, SmoothingKeepsConfidenceThroughCorrections) {
    PitchTrackerState state;
    // Seven equal estimates bring the confidence to 5, where it stops.
    for (int i = 0; i < 7; ++i) SmoothPitch(state, 200);
    EXPECT_EQ(state.m_Confidence, 5);
    // 100 is half the tracked pitch, so it is reported as 200 and costs no confidence.
    EXPECT_EQ(SmoothPitch(state, 100), 200);
    EXPECT_EQ(state.m_Confidence, 5);
    EXPECT_EQ(state.m_PreviousPitch, 200);
    // 330 is not an octave away from 200: the old pitch is kept, but the confidence drops by one.
    EXPECT_EQ(SmoothPitch(state, 330), 200);
    EXPECT_EQ(state.m_Confidence, 4);
}
