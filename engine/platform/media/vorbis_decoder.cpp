/*
 * Decodes Ogg Vorbis through vorbisfile, which reads the engine file by the callbacks below, and
 * chooses OpenAL formats and gains for the result. The library's state is allocated once per
 * decoder and m_Open tells whether its contents are valid, so one decoder can open several files
 * in turn. While closed, the methods return a neutral or failing value instead of touching that
 * state.
 */
#include "engine/platform/media/vorbis_decoder.h"

#include "engine/core/files/file.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <AL/al.h>

#include <cstdio>

namespace Vek {

namespace {

// Follows fread: the result counts items, not bytes, and is 0 at the end of the file as well as on
// an error.
size_t ReadCallback(void* destination, size_t size, size_t count, void* source) {
    if (size == 0) return 0;
    const s32 got = static_cast<File*>(source)->Read(destination, u32(size * count));
    return got > 0 ? size_t(got) / size : 0;
}

// Vorbisfile calls this while opening to learn whether the source can seek; 0 tells it yes.
int SeekCallback(void* source, ogg_int64_t offset, int origin) {
    static_cast<File*>(source)->Seek(s32(offset), origin);
    return 0;
}

long TellCallback(void* source) { return static_cast<File*>(source)->Seek(0, SEEK_CUR); }

// The file stays open: its owner releases it.
const ov_callbacks kFileCallbacks = {&ReadCallback, &SeekCallback, nullptr, &TellCallback};

// Highest rate accepted from a file header.
constexpr u32 kMaxRate = 768000;

}  // namespace

VorbisDecoder::VorbisDecoder() : m_File(new OggVorbis_File) {}

VorbisDecoder::~VorbisDecoder() {
    Close();
    delete m_File;
}

bool VorbisDecoder::Open(File* file) {
    Close();
    // On failure vorbisfile clears the state itself, so m_Open stays false and Close leaves it
    // alone.
    m_Open = ov_open_callbacks(file, m_File, nullptr, 0, kFileCallbacks) == 0;
    return m_Open;
}

void VorbisDecoder::Close() {
    if (m_Open) ov_clear(m_File);
    m_Open = false;
}

bool VorbisDecoder::GetInfo(u32& channels, u32& rate) {
    vorbis_info* info = m_Open ? ov_info(m_File, 0) : nullptr;
    if (!info || info->channels <= 0 || info->rate <= 0) return false;
    channels = u32(info->channels);
    rate = u32(info->rate);
    return true;
}

f64 VorbisDecoder::GetTotalTime() { return m_Open ? ov_time_total(m_File, -1) : 0.0; }

s64 VorbisDecoder::GetTotalFrames() { return m_Open ? s64(ov_pcm_total(m_File, -1)) : -1; }

u32 VorbisDecoder::Decode(u8* buffer, u32 size, u32 channels) {
    if (!m_Open) return 0;
    u32 done = 0;
    while (done < size) {
        int section = 0;
        // One call returns a packet's worth at most, hence the loop. The arguments 0, 2, 1 ask for
        // little-endian, 16-bit, signed samples.
        const long got = ov_read(m_File, reinterpret_cast<char*>(buffer + done), int(size - done), 0, 2, 1, &section);
        // Zero is the end and a negative value an error; what was decoded before either is still
        // returned.
        if (got <= 0) break;
        done += u32(got);
    }
    // A frame of six 16-bit samples takes 12 bytes. The buffer has to start on a frame boundary
    // for the reordering to hit the right channels.
    if (channels == 6) ReorderSixChannels(reinterpret_cast<s16*>(buffer), done / 12);
    return done;
}

// A plain seek: the lapped one (which cross-fades from the old position)
// copies a negative length inside the library on some damaged streams, and
// costs as much.
s32 VorbisDecoder::SeekTime(f64 seconds) { return m_Open ? ov_time_seek(m_File, seconds) : OV_EINVAL; }

bool VorbisDecoder::Rewind() { return m_Open && ov_raw_seek(m_File, 0) == 0; }

void ReorderSixChannels(s16* samples, u32 frames) {
    for (u32 f = 0; f < frames; ++f, samples += 6) {
        // All six are read before any is written, as the frame is changed in place: 1 2 3 4 5 6
        // becomes 1 3 2 6 4 5.
        const s16 fl = samples[0], c = samples[1], fr = samples[2], rl = samples[3], rr = samples[4], lfe = samples[5];
        samples[0] = fl;
        samples[1] = fr;
        samples[2] = c;
        samples[3] = lfe;
        samples[4] = rl;
        samples[5] = rr;
    }
}

s32 GetPcm16Format(u32 channels) {
    switch (channels) {
    case 1: return AL_FORMAT_MONO16;
    case 2: return AL_FORMAT_STEREO16;
    // Quad and 5.1 are extension formats without a core constant, so their values are looked up at
    // run time.
    case 4: return alGetEnumValue("AL_FORMAT_QUAD16");
    case 6: return alGetEnumValue("AL_FORMAT_51CHN16");
    default: return 0;
    }
}

bool IsPlayableRate(u32 rate) { return rate > 0 && rate <= kMaxRate; }

f32 GetChannelGain(u32 channels) { return channels == 1 ? 1.0f : 0.75f; }

f32 GetBufferChannelGain(u32 buffer) {
    // Stays 0 if the query fails, which gives the 0.75 gain.
    ALint channels = 0;
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    return GetChannelGain(u32(channels));
}

}  // namespace Vek
