#pragma once
// Encodes sound as Ogg Vorbis files in memory (libvorbisenc): the content
// tool's cuts of the art's music and the audio tests' signals.

#include <cstdint>
#include <functional>
#include <string>

namespace VekContent {

// One sample in -1..1 of a channel at a frame.
using SampleFn = std::function<float(uint32_t frame, uint32_t channel)>;

struct VorbisSpec {
    uint32_t m_Channels = 1;
    uint32_t m_Rate = 44100;
    uint32_t m_Frames = 0;
    SampleFn m_Sample;
    float m_Quality = 0.4f;
    // A fixed serial number: the same samples give the same bytes.
    int m_Serial = 1234;
};

// The Ogg file; empty when the encoder refuses the setup.
std::string EncodeVorbis(const VorbisSpec& spec);

}  // namespace VekContent
