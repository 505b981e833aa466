#pragma once
// Spans cut from the art's Ogg Vorbis music (a jingle from a theme): the
// span is decoded, faded in and out at its cuts and encoded again as a file
// of its own.

#include "engine/core/types.h"
#include "tools/content/content_context.h"

#include <string>
#include <vector>

namespace VekContent {

struct CutSpec {
    f32 m_Start = 0;
    f32 m_Seconds = 1;
    // The last seconds of the span fade to silence.
    f32 m_FadeOut = 0.5f;
};

// Interleaved float samples in -1..1.
struct Samples {
    s32 m_Channels = 0;
    s32 m_Rate = 0;
    std::vector<f32> m_Data;
    size_t Frames() const { return m_Channels > 0 ? m_Data.size() / size_t(m_Channels) : 0; }
};

// The stream of an Ogg Vorbis file, its first frames only when frames is
// above 0; false with the reason when it is not one or holds no samples.
bool DecodeVorbis(const std::string& bytes, Samples& out, std::string& error, size_t frames = 0);
// An Ogg Vorbis file of the samples (the same bytes for the same samples).
bool EncodeVorbis(const Samples& samples, std::string& out, std::string& error);
// The span of the source, faded at its cuts; false when the span does not
// lie within the source.
bool CutVorbis(const std::string& source, const CutSpec& spec, std::string& out, std::string& error);

// "cut ENTRY SOURCE START SECONDS [FADE-OUT]".
bool BuildCut(Context& ctx, const VekString& entry, const std::string& source, const CutSpec& spec);

}  // namespace VekContent
