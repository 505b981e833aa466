/*
 * Estimates a pitch from the spacing of a signal's peaks and troughs, and steadies a series of
 * such estimates. EstimatePitch finds the most frequent spacing, halves the signal's resolution
 * and repeats until two successive levels agree on the period. SmoothPitch is independent of it:
 * the caller passes in each estimate together with a PitchTrackerState, whose confidence decides
 * how long an old pitch outlives gaps and outliers.
 */
#include "engine/platform/media/pitch_estimation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vek {

namespace {

// Samples the capture delivers per estimate; the analysis uses the largest
// power of two not above it.
constexpr u32 kCaptureLength = 2940;
constexpr f64 kHighestFrequency = 3000.0;
constexpr f64 kThresholdRatio = 0.75;
constexpr s32 kMaxLevels = 6;
constexpr f64 kAcceptedDifference = 0.2;
constexpr s32 kConfidenceLimit = 5;
constexpr s32 kTrustedConfidence = 3;

u32 AnalysisLength() {
    // 2940 has 12 bits, so the length is 1 << 11 = 2048.
    return IsPowerOfTwo(kCaptureLength) ? kCaptureLength : 1u << (CountBits(kCaptureLength) - 1);
}

// Positions i where the signal passes a maximum or minimum of at least the
// threshold's size, at least delta + 1 apart.
void FindExtrema(const std::vector<f64>& w, s32 n, f64 dc, f64 threshold, s32 delta, std::vector<s32>& minima,
                 std::vector<s32>& maxima) {
    bool seekMax = false, seekMin = false;
    f64 prevSlope = -1000.0;
    // Far enough below zero that the distance test passes for the first extremum.
    s32 lastMin = -1000000, lastMax = -1000000;
    for (s32 i = 0; i + 1 < n; ++i) {
        const f64 a = w[i] - dc, b = w[i + 1] - dc;
        // Crossing the mean upwards arms the search for a maximum, crossing it downwards the one
        // for a minimum. Finding one disarms it, so a crossing yields at most one extremum;
        // ripples below the threshold leave it armed.
        if (a <= 0 && b > 0) {
            seekMax = true;
            seekMin = false;
        } else if (a >= 0 && b < 0) {
            seekMin = true;
            seekMax = false;
        }
        const f64 s = b - a;
        // -1000 stands for "no slope yet": a turning point needs the slopes on both sides.
        if (prevSlope > -1000.0) {
            if (seekMin && prevSlope < 0 && s >= 0 && std::fabs(a) >= threshold && i > lastMin + delta) {
                minima.push_back(i);
                lastMin = i;
                seekMin = false;
            }
            if (seekMax && prevSlope > 0 && s <= 0 && std::fabs(a) >= threshold && i > lastMax + delta) {
                maxima.push_back(i);
                lastMax = i;
                seekMax = false;
            }
        }
        prevSlope = s;
    }
}

// Adds the distances from each extremum to the next two of its list.
void AddDistances(const std::vector<s32>& positions, std::vector<s32>& histogram) {
    // Positions 10, 110 and 210 count distance 100 twice and 200 once. Reaching to the second
    // neighbour still finds the period when a stray extremum lies between two real ones.
    const size_t count = positions.size();
    for (size_t j = 0; j < count; ++j)
        for (size_t k = j + 1; k <= j + 2 && k < count; ++k) ++histogram[std::abs(positions[k] - positions[j])];
}

// The most frequent distance, as a weighted mean around the best window;
// negative when the histogram is empty.
f64 ModeDistance(const std::vector<s32>& histogram, s32 n, s32 delta) {
    const s32 size = s32(histogram.size());
    s32 best = 0;
    s64 bestSum = -1;
    for (s32 i = 0; i < n; ++i) {
        s64 sum = 0;
        for (s32 k = std::max(0, i - delta); k <= std::min(n - 1, i + delta); ++k) sum += histogram[k];
        // On equal sums the earlier distance stays, unless this one is exactly twice the best so
        // far.
        if (sum > bestSum || (sum == bestSum && i == 2 * best)) {
            best = i;
            bestSum = sum;
        }
    }
    f64 weighted = 0;
    s64 weight = 0;
    // Centring again on the found window corrects the early pick. With 100 counted twice, 200 once
    // and delta 14, the first best is 86; its window 72..100 then averages to 100.
    for (s32 k = std::max(0, best - delta); k <= std::min(size - 1, best + delta); ++k) {
        if (histogram[k] <= 0) continue;
        weighted += f64(k) * histogram[k];
        weight += histogram[k];
    }
    return weight > 0 ? weighted / f64(weight) : -1.0;
}

// The tolerance is a share of the candidate, so the order of arguments matters: 100 against 124 is
// close (24 <= 24.8), 124 against 100 is not (24 > 20).
bool IsClose(f64 previous, f64 candidate) {
    return std::fabs(previous - candidate) <= kAcceptedDifference * std::fabs(candidate);
}

}  // namespace

bool IsPowerOfTwo(u32 value) {
    if (value == 1) return false;
    while (value != 0 && value != 2) {
        if (value & 1) return false;
        value /= 2;
    }
    return true;
}

u32 CountBits(u32 value) {
    return value <= 2 ? value : CountBits(value / 2) + 1;
}

f64 EstimatePitch(const f64* samples) {
    const s32 N = s32(AnalysisLength());
    // A copy, because each level overwrites it with the halved signal.
    std::vector<f64> w(samples, samples + N);
    const auto [lo, hi] = std::minmax_element(w.begin(), w.end());
    f64 sum = 0;
    for (f64 v : w) sum += v;
    const f64 dc = sum / N;
    // Mean and threshold come from the full signal and serve all levels. Values from -0.2 to 1.0
    // with mean 0.1 give 0.75 * 0.9 = 0.675.
    const f64 threshold = kThresholdRatio * std::max(*hi - dc, dc - *lo);

    std::vector<s32> histogram(N), minima, maxima;
    minima.reserve(N);
    maxima.reserve(N);
    f64 previousMode = -1.0;
    s32 n = N;
    for (s32 level = 0;;) {
        // The shortest period considered, in samples of this level: 14 at level 0, 7 at level 1,
        // and 0 from level 4 on.
        const s32 delta = s32(kPitchSampleRate / (f64(1 << level) * kHighestFrequency));
        if (n < 2) return 0.0;
        minima.clear();
        maxima.clear();
        FindExtrema(w, n, dc, threshold, delta, minima, maxima);
        if (minima.empty() && maxima.empty()) return 0.0;

        std::fill(histogram.begin(), histogram.end(), 0);
        AddDistances(minima, histogram);
        AddDistances(maxima, histogram);
        // A single extremum gives no distance, hence no period.
        const f64 mode = ModeDistance(histogram, n, delta);
        if (mode < 0) return 0.0;

        // Halving the signal halves the period, so twice this mode should match the previous one.
        // The result uses the previous, finer level: modes 100 and 50 at levels 0 and 1 give 44100
        // / 100 = 441 Hz.
        if (previousMode > -1.0 && std::fabs(2 * mode - previousMode) <= 2.0 * delta)
            return kPitchSampleRate / (std::ldexp(1.0, level - 1) * previousMode);
        previousMode = mode;
        if (++level == kMaxLevels) return 0.0;

        n /= 2;
        // Works in place, since the pair read at 2 * i is never behind the cell written at i.
        for (s32 i = 0; i < n; ++i) w[i] = (w[2 * i] + w[2 * i + 1]) * 0.5;
    }
}

f64 SmoothPitch(PitchTrackerState& state, f64 pitch) {
    // Callers use 0 for "no pitch"; the state and the branches below use -1.
    const f64 p = pitch == 0.0 ? -1.0 : pitch;
    f64& prev = state.m_PreviousPitch;
    s32& conf = state.m_Confidence;
    f64 result;
    if (p != -1.0) {
        if (prev == -1.0) {
            prev = p;
            conf = 1;
            result = p;
        } else if (IsClose(prev, p)) {
            prev = p;
            conf = std::min(conf + 1, kConfidenceLimit);
            // An estimate one octave off is corrected once the pitch is well established: with 220
            // held, 110 is doubled to 220. Confidence stays as it was.
            result = p;
        } else if (conf >= kTrustedConfidence && IsClose(prev, 2 * p)) {
            prev = 2 * p;
            result = prev;
        } else if (conf >= kTrustedConfidence && IsClose(prev, p / 2)) {
            prev = p / 2;
            result = prev;
        } else if (conf >= 1) {
            // A jump is first taken for an outlier: the old pitch is held and loses one point of
            // confidence. Only at 0 does a new pitch replace it.
            result = prev;
            conf = std::max(conf - 1, 0);
        } else {
            prev = p;
            conf = 1;
            result = p;
        }
    } else if (prev == -1.0) {
        result = -1.0;
    } else if (conf >= 1) {
        // From confidence 5, four missing estimates still return the old pitch, the fifth returns
        // 0 and the sixth forgets it.
        result = prev;
        conf = std::max(conf - 1, 0);
    } else {
        prev = -1.0;
        conf = 0;
        result = -1.0;
    }
    return conf >= 1 && result != -1.0 ? result : 0.0;
}

}  // namespace Vek
