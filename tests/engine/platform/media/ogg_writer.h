#pragma once
// Test signals as Ogg Vorbis files, by the content tool's encoder.

#include "engine/core/types.h"

#include <functional>
#include <string>

namespace VekTest {

// One sample in -1..1 of a channel at a frame.
using SampleFn = std::function<float(u32 frame, u32 channel)>;

// An Ogg Vorbis file of frames x channels samples at rate Hz; empty when the
// encoder refuses the setup.
std::string EncodeOggVorbis(u32 channels, u32 rate, u32 frames, const SampleFn& sample, float quality = 0.4f);

// A sine of freq Hz and amplitude on every channel.
std::string EncodeOggTone(u32 channels, u32 rate, f64 seconds, f64 freq = 440.0, f64 amplitude = 0.5);

}  // namespace VekTest
