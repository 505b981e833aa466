#pragma once
// Short Ogg Theora films drawn by the tool: an opening that fades in from
// black and comes to rest on its last picture, and a background that loops
// without a seam. A film whose description has not changed since the last
// build is taken from the cache instead of being encoded again.

#include "engine/core/types.h"
#include "tools/content/content_context.h"

namespace VekContent {

struct FilmSpec {
    s32 m_Width = 320;
    s32 m_Height = 180;
    f32 m_Seconds = 3;
    s32 m_Fps = 25;
    // "opening" or "loop", or the logo's smoke: "smoke" (thickening) and "smoke-loop".
    std::string m_Look;
    // A TrueType file (source reference) for the opening's title.
    std::string m_Font;
    std::string m_Title;
};

// cache: a folder kept between builds.
bool BuildFilm(Context& ctx, const VekString& entry, const FilmSpec& spec, const fs::path& cache);

}  // namespace VekContent
