#pragma once
// The ".tex" descriptor: a text file naming a texture's colour images (tried
// in order), its alpha image, its sprite table and its mip levels.
//
//   # comment                 everything from "#" on is cut off
//   c:images\wall.png         a colour image (several lines: fallbacks)
//   a:images\wall_alpha.png   the alpha image (the last one counts)
//   s:images\wall.png_ex      the sprite table (the last one counts)
//   mipmaps: 2                mip value (blanks in the key are ignored)
//   []c:...                   an empty tag is dropped; "[tag]..." lines are ignored

#include "engine/core/files/file.h"

#include <vector>

namespace Vek {

struct TextureDescriptor {
    // Lines are read into a buffer of this size (the last byte ends the text).
    static constexpr u32 kLineBuffer = 128;

    std::vector<VekString> m_ColorPaths;
    VekString m_AlphaPath;
    VekString m_SpritePath;
    s32 m_Mip = 0;

    void ParseLine(VekString line);
    // Every line until the file reports its end; mip is the starting value.
    void Read(File* file);
};

}  // namespace Vek
