#pragma once
// Test pictures for the Ogg Theora encoder of the content tool.

#include "tools/content/theora_writer.h"

#include <cstdint>
#include <string>

namespace VekTest {

using VekContent::PictureFn;

// The test pattern: eight colour bars over the top three quarters, and a grey
// band below them whose level tells the frame (see BandFrame).
uint32_t TestPattern(int frame, int x, int y, int width, int height);
uint8_t BandLevel(int frame);
// Detail that moves from frame to frame (costly to code): blocks of noise over
// the test pattern's band.
uint32_t BusyPicture(int frame, int x, int y, int width, int height);
// The frame number (modulo 8) a band level stands for.
int BandFrame(uint8_t level);

// The encoder's settings with the test pattern as the default picture.
struct TheoraSpec : VekContent::TheoraSpec {
    TheoraSpec() { m_Picture = TestPattern; }
};

inline std::string EncodeTheora(const TheoraSpec& spec) { return VekContent::EncodeTheora(spec); }

}  // namespace VekTest
