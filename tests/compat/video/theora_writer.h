#pragma once
// Encodes test pictures as Ogg Theora files in memory (libtheoraenc).

#include <cstdint>
#include <functional>
#include <string>

namespace VekTest {

// The colour 0xAARRGGBB of pixel (x, y) of frame n in a width x height picture.
using PictureFn = std::function<uint32_t(int frame, int x, int y, int width, int height)>;

// The test pattern: eight colour bars over the top three quarters, and a grey
// band below them whose level tells the frame (see BandFrame).
uint32_t TestPattern(int frame, int x, int y, int width, int height);
uint8_t BandLevel(int frame);
// Detail that moves from frame to frame (costly to code): blocks of noise over
// the test pattern's band.
uint32_t BusyPicture(int frame, int x, int y, int width, int height);
// The frame number (modulo 8) a band level stands for.
int BandFrame(uint8_t level);

struct TheoraSpec {
    int m_Width = 64;
    int m_Height = 48;
    int m_Frames = 5;
    int m_FpsNumerator = 8;
    int m_FpsDenominator = 1;
    // Largest distance between keyframes.
    int m_KeyframeInterval = 64;
    // 0..63.
    int m_Quality = 56;
    PictureFn m_Picture = TestPattern;
    // A whole Ogg file of another stream (a Vorbis file, say) whose pages are
    // interleaved with the video's; empty for none.
    std::string m_OtherStream;
};

// The Ogg file; empty when the encoder refuses the setup.
std::string EncodeTheora(const TheoraSpec& spec);

}  // namespace VekTest
