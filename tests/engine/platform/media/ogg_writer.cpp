/*
 * Turns a signal, given as a function of frame and channel, into the bytes of an Ogg Vorbis file
 * by filling in a spec for the encoder; the tone is a sine passed through the same path.
 */
#include "tests/engine/platform/media/ogg_writer.h"

#include "tools/content/vorbis_writer.h"

#include <cmath>

namespace VekTest {

std::string EncodeOggVorbis(u32 channels, u32 rate, u32 frames, const SampleFn& sample, float quality) {
    VekContent::VorbisSpec spec;
    spec.m_Channels = channels;
    spec.m_Rate = rate;
    spec.m_Frames = frames;
    spec.m_Sample = sample;
    spec.m_Quality = quality;
    return VekContent::EncodeVorbis(spec);
}

std::string EncodeOggTone(u32 channels, u32 rate, f64 seconds, f64 freq, f64 amplitude) {
    // Radians per frame: 440 Hz at a rate of 44100 gives about 0.0627, or roughly 100 frames a
    // cycle.
    const f64 step = 2.0 * M_PI * freq / f64(rate);
    return EncodeOggVorbis(channels, rate, u32(seconds * rate + 0.5),
                           [=](u32 frame, u32) { return float(amplitude * std::sin(step * frame)); });
}

}  // namespace VekTest
