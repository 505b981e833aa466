// Jingles cut from music: the span of an Ogg Vorbis stream comes out as a
// stream of its own, faded at its cuts, the same bytes every build; a source
// that is not Ogg Vorbis or too short for the span is refused.

#include "tools/content/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using VekContent::CutSpec;
using VekContent::Samples;

// The root mean square of the samples from..to seconds.
f32 Loudness(const Samples& s, f32 from, f32 to) {
    const size_t a = size_t(from * f32(s.m_Rate)) * size_t(s.m_Channels),
                 b = std::min(s.m_Data.size(), size_t(to * f32(s.m_Rate)) * size_t(s.m_Channels));
    f64 sum = 0;
    for (size_t i = a; i < b; ++i) sum += f64(s.m_Data[i]) * s.m_Data[i];
    return b > a ? f32(std::sqrt(sum / f64(b - a))) : 0.0f;
}

// A second of silence, then a second of a tone, in stereo.
std::string QuietThenTone() {
    Samples s{2, 22050, {}};
    for (s32 i = 0; i < 2 * s.m_Rate; ++i) {
        const f32 v = i < s.m_Rate ? 0.0f : 0.5f * std::sin(6.2831853f * 440.0f * f32(i) / f32(s.m_Rate));
        s.m_Data.push_back(v);
        s.m_Data.push_back(v);
    }
    std::string bytes, error;
    EXPECT_TRUE(VekContent::EncodeVorbis(s, bytes, error)) << error;
    return bytes;
}

TEST(AudioCut, TheSpanComesOutFadedAtItsCuts) {
    const std::string source = QuietThenTone();
    std::string cut, again, error;
    ASSERT_TRUE(VekContent::CutVorbis(source, CutSpec{1.0f, 0.5f, 0.2f}, cut, error)) << error;
    Samples s;
    ASSERT_TRUE(VekContent::DecodeVorbis(cut, s, error)) << error;
    EXPECT_EQ(s.m_Channels, 2);
    EXPECT_EQ(s.m_Rate, 22050);
    EXPECT_NEAR(f32(s.Frames()) / f32(s.m_Rate), 0.5f, 0.01f);
    EXPECT_GT(Loudness(s, 0.05f, 0.25f), 0.3f) << "the tone";
    EXPECT_LT(Loudness(s, 0.48f, 0.5f), 0.02f) << "faded out";
    EXPECT_LT(std::fabs(s.m_Data[0]), 0.05f) << "no click at the first cut";
    // The quiet second cut alone is quiet; the same cut gives the same bytes.
    ASSERT_TRUE(VekContent::CutVorbis(source, CutSpec{0.2f, 0.5f, 0.1f}, again, error)) << error;
    ASSERT_TRUE(VekContent::DecodeVorbis(again, s, error)) << error;
    EXPECT_LT(Loudness(s, 0.0f, 0.5f), 0.02f);
    ASSERT_TRUE(VekContent::CutVorbis(source, CutSpec{1.0f, 0.5f, 0.2f}, again, error));
    EXPECT_EQ(again, cut);
}

TEST(AudioCut, ASpanOutsideTheSourceOrAnotherFileIsRefused) {
    const std::string source = QuietThenTone();
    struct Case {
        const char* what;
        std::string bytes;
        CutSpec spec;
    } cases[] = {
        {"not Ogg Vorbis", "OggS but not really", CutSpec{0, 0.5f, 0}},
        {"past the end", source, CutSpec{1.8f, 0.5f, 0}},
        {"empty span", source, CutSpec{0, 0, 0}},
        {"before the start", source, CutSpec{-1, 0.5f, 0}},
        {"no number", source, CutSpec{NAN, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        std::string out, error;
        EXPECT_FALSE(VekContent::CutVorbis(c.bytes, c.spec, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
