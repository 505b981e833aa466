#pragma once
// Encodes pictures as Ogg Theora files in memory (libtheoraenc): the content
// tool's films and the video tests' clips.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace VekContent {

// The colour 0xAARRGGBB of pixel (x, y) of frame n in a width x height picture.
using PictureFn = std::function<uint32_t(int frame, int x, int y, int width, int height)>;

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
    // Black when empty.
    PictureFn m_Picture;
    // Tags of the stream's comment header ("ALPHA" = "light" for films whose
    // brightness is their opacity).
    std::vector<std::pair<std::string, std::string>> m_Comments;
    // A whole Ogg file of another stream (a Vorbis file, say) whose pages are
    // interleaved with the video's; empty for none.
    std::string m_OtherStream;
};

// The Ogg file; empty when the encoder refuses the setup.
std::string EncodeTheora(const TheoraSpec& spec);

}  // namespace VekContent
