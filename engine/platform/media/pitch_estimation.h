#pragma once
// Fundamental-frequency estimation of microphone samples and smoothing of the
// estimates over time. Pure computations, safe on any thread.

#include "engine/core/types.h"

namespace Vek {

constexpr s32 kPitchSampleRate = 44100;
// Samples the estimate reads; callers pass at least this many.
constexpr s32 kPitchAnalysisLength = 2048;

// Halving reaches 0 or 2 without meeting an odd value; 1 is no power of two.
bool IsPowerOfTwo(u32 value);
// 0, 1, 2 for 0, 1, 2; otherwise CountBits(value / 2) + 1: the bit length.
u32 CountBits(u32 value);

// Frequency in Hz of 44.1 kHz samples (the first kPitchAnalysisLength are
// used), or 0 when no pitch was found.
f64 EstimatePitch(const f64* samples);

struct PitchTrackerState {
    f64 m_PreviousPitch = -1.0;  // -1: none
    s32 m_Confidence = 0;
};

// The smoothed frequency in Hz for the next estimate (0 = none), or 0 for none.
f64 SmoothPitch(PitchTrackerState& state, f64 pitch);

}  // namespace Vek
