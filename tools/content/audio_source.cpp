/*
 * Turns a span of an Ogg Vorbis file held in memory into a new Ogg Vorbis file. BuildCut reads the
 * source and hands its bytes to CutVorbis, which decodes them with DecodeVorbis, shapes both ends
 * of the span and passes the result to EncodeVorbis. The samples stay interleaved floats on the
 * way, so a frame index times the channel count gives a position in the data. A failure comes back
 * as false with a phrase in error, which BuildCut reports against the source.
 */
#include "tools/content/audio_source.h"

#include "tools/content/vorbis_writer.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VekContent {

namespace {

// The file's bytes as the decoder's stream.
struct MemoryStream {
    // Points at the caller's string, which has to outlive the decoder that reads through it.
    const std::string* m_Bytes;
    size_t m_At = 0;
};

// Follows fread: it delivers whole items only and returns their number. With 10 bytes left and
// items of 4, it copies 8 and returns 2; a return of 0 tells the decoder that the data has ended.
size_t ReadMemory(void* to, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const size_t left = s->m_Bytes->size() - s->m_At, n = std::min(count, left / size);
    std::memcpy(to, s->m_Bytes->data() + s->m_At, n * size);
    s->m_At += n * size;
    return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? ogg_int64_t(s->m_At)
                                                  : ogg_int64_t(s->m_Bytes->size());
    const ogg_int64_t to = base + offset;
    // A refused seek leaves the position alone. The end itself is a valid target, and since
    // nothing past it is, the subtraction in ReadMemory can't wrap.
    if (to < 0 || to > ogg_int64_t(s->m_Bytes->size())) return -1;
    s->m_At = size_t(to);
    return 0;
}

long TellMemory(void* source) { return long(static_cast<MemoryStream*>(source)->m_At); }

// Longest span and the most channels a cut may have.
constexpr f32 kLongestCut = 120.0f;
constexpr s32 kMostChannels = 8;

}  // namespace

// Fills out as it goes, so after a false return its layout and samples may already have changed.
bool DecodeVorbis(const std::string& bytes, Samples& out, std::string& error, size_t frames) {
    MemoryStream stream{&bytes};
    OggVorbis_File file;
    // No close callback: the bytes belong to the caller, and ov_clear frees only the decoder's own
    // state.
    const ov_callbacks callbacks{&ReadMemory, &SeekMemory, nullptr, &TellMemory};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
        error = "is not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > kMostChannels || info->rate < 1000 || info->rate > 384000) {
        ov_clear(&file);
        error = "has an unusable channel count or sample rate";
        return false;
    }
    out.m_Channels = info->channels;
    out.m_Rate = s32(info->rate);
    out.m_Data.clear();
    // Without a frame limit a stream may last up to ten times the longest cut, 1200 s. At 44100 Hz
    // in stereo that is 105,840,000 floats; a stream that reaches this is refused, not shortened.
    const size_t most = size_t(kLongestCut * 10 * f32(out.m_Rate)) * size_t(out.m_Channels);
    const size_t wanted = frames > 0 ? frames * size_t(out.m_Channels) : most;
    while (out.m_Data.size() < wanted) {
        float** pcm = nullptr;
        int section = 0;
        const long read = ov_read_float(&file, &pcm, 4096, &section);
        // A hole is a gap in the stream's data; decoding goes on behind it, while other negative
        // results end it.
        if (read == OV_HOLE) continue;
        if (read < 0) {
            ov_clear(&file);
            error = "is damaged";
            return false;
        }
        if (read == 0) break;
        // A chained stream must keep the first part's layout.
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != out.m_Channels) {
            ov_clear(&file);
            error = "changes its channel count";
            return false;
        }
        for (long i = 0; i < read; ++i)
            for (s32 c = 0; c < out.m_Channels; ++c) out.m_Data.push_back(pcm[c][i]);
        if (frames == 0 && out.m_Data.size() >= most) {
            ov_clear(&file);
            error = "is too long";
            return false;
        }
    }
    // The last block can overshoot the limit, as when one frame is asked for and a whole block
    // arrives.
    if (out.m_Data.size() > wanted) out.m_Data.resize(wanted);
    ov_clear(&file);
    if (out.m_Data.empty()) {
        error = "holds no samples";
        return false;
    }
    return true;
}

bool EncodeVorbis(const Samples& samples, std::string& out, std::string& error) {
    if (samples.m_Channels < 1 || samples.m_Channels > kMostChannels || samples.m_Rate < 1000) {
        error = "unusable channel count or sample rate";
        return false;
    }
    VorbisSpec spec;
    spec.m_Channels = u32(samples.m_Channels);
    spec.m_Rate = u32(samples.m_Rate);
    spec.m_Frames = u32(samples.Frames());
    // Holds samples by reference, so the spec must not outlive them.
    spec.m_Sample = [&samples](u32 frame, u32 channel) {
        return samples.m_Data[size_t(frame) * size_t(samples.m_Channels) + channel];
    };
    // A constant serial, since a varying one would make equal samples give different files.
    spec.m_Serial = 0x4A494E47;
    out = VekContent::EncodeVorbis(spec);
    if (out.empty()) {
        error = "the encoder refuses the channel count or sample rate";
        return false;
    }
    return true;
}

bool CutVorbis(const std::string& source, const CutSpec& spec, std::string& out, std::string& error) {
    // The negated comparisons also turn away NaN, which would pass a plain "below 0" test.
    if (!(spec.m_Start >= 0) || spec.m_Start > 3600 || !(spec.m_Seconds > 0) || spec.m_Seconds > kLongestCut ||
        !(spec.m_FadeOut >= 0)) {
        error = "needs a start from 0 to 3600 s, a length above 0 and at most 120 s and a fade of 0 or more";
        return false;
    }
    Samples all;
    // The rate is known once the stream opens: read the headers first.
    if (!DecodeVorbis(source, all, error, 1)) return false;
    // Computed in f64, because f32 can't hold every frame number above 16,777,216, about 380 s at
    // 44100 Hz.
    const size_t first = size_t(std::llround(f64(spec.m_Start) * all.m_Rate));
    const size_t count = size_t(std::llround(f64(spec.m_Seconds) * all.m_Rate));
    // Decodes again from the beginning and replaces the single frame. A source that ends early
    // yields fewer frames, which the next check catches.
    if (!DecodeVorbis(source, all, error, first + count)) return false;
    if (first + count > all.Frames()) {
        error = "is shorter than the span (" + std::to_string(f64(all.Frames()) / all.m_Rate) + " s)";
        return false;
    }
    Samples cut{all.m_Channels, all.m_Rate, {}};
    const size_t ch = size_t(all.m_Channels);
    cut.m_Data.assign(all.m_Data.begin() + std::ptrdiff_t(first * ch),
                      all.m_Data.begin() + std::ptrdiff_t((first + count) * ch));
    // A few milliseconds at the front keep the first cut from clicking; the
    // fade-out lets the music die away at the second.
    const size_t in = std::min(count, size_t(all.m_Rate / 200));
    // Capped at the span, so count - fade below can't wrap. A fade of 0.5 s at 44100 Hz covers
    // 22050 frames.
    const size_t fade = std::min(count, size_t(f64(spec.m_FadeOut) * all.m_Rate));
    for (size_t i = 0; i < count; ++i) {
        f32 gain = 1;
        if (i < in) gain = f32(i) / f32(in);
        if (fade > 0 && i >= count - fade) {
            // u falls from 1 to 1 / fade, and the half cosine takes the gain smoothly from 1
            // through 0.5 at the middle to nearly 0. It multiplies the fade-in's gain, so the two
            // may overlap in a short cut.
            const f32 u = f32(count - i) / f32(fade);
            gain *= 0.5f - 0.5f * std::cos(3.14159265f * u);
        }
        for (size_t c = 0; c < ch; ++c) cut.m_Data[i * ch + c] *= gain;
    }
    return EncodeVorbis(cut, out, error);
}

bool BuildCut(Context& ctx, const VekString& entry, const std::string& source, const CutSpec& spec) {
    const std::string bytes = ctx.Read(source);
    if (bytes.empty()) return false;
    std::string out, error;
    if (!CutVorbis(bytes, spec, out, error)) return ctx.Error(source, "cut: " + error);
    return ctx.Write(entry, out);
}

}  // namespace VekContent
